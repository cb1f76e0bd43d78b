#include "game/BoardView.h"
#include "support/CellPictures.h"

#include <gtest/gtest.h>

namespace {

// The board, its picture and surface, laid out on an area of the big window.
struct TBoardFixture {
    TBoard Board;
    TBoardPicture Picture;
    TBoardView View{Board, Picture};
    const TFastDIB& Surface = View.Surface();
    const TFastDIB& Drag = View.DragDib();

    TBoardFixture(int pictureW, int pictureH, int cols = 8, int rows = 6, int areaW = 813,
                  int areaH = 613, uint8_t gap = 1) {
        Board.Build(uint8_t(cols), uint8_t(rows));
        Picture.Set(TDecodedPicture(CellPictureOfSize(pictureW, pictureH, cols, rows)));
        View.SetArea(areaW, areaH);
        View.SetGap(gap);
        View.LayoutBoard(false);
    }
    TColor At(int x, int y) const { return Surface.Pixel(x, y); }
    // The home cell of the piece shown in cell (c, r), read from the pixels at its centre.
    std::pair<int, int> ShownHome(int c, int r) const {
        const TRect cell = View.CellRect(MakeCellId(uint8_t(c), uint8_t(r)), View.Gap(), true);
        const TPoint centre = RectCenter(cell);
        const TColor colour = At(centre.X, centre.Y);
        for (int hc = 0; hc < Board.ColCount(); ++hc)
            for (int hr = 0; hr < Board.RowCount(); ++hr)
                if (CellColour(hc, hr) == colour)
                    return {hc, hr};
        return {-1, -1};
    }
    // Checks that every cell shows the piece the model puts there.
    void ExpectBoardMatchesModel() const {
        for (int c = 0; c < Board.ColCount(); ++c)
            for (int r = 0; r < Board.RowCount(); ++r) {
                const TPiece& p = Board.Piece(c, r);
                EXPECT_EQ(ShownHome(p.Col, p.Row), std::make_pair(c, r))
                    << "cell " << int(p.Col) << "," << int(p.Row);
            }
    }
};

} // namespace

TEST(BoardLayout, SizesAndPlaceOfTheBoard) {
    struct TCase {
        int PictureW, PictureH, AreaW, AreaH;
        uint8_t Gap;
        int FittedW, FittedH, CellW, CellH;
        TRect Board;
    };
    const TCase cases[] = {
        {400, 300, 813, 613, 1, 400, 300, 50, 50, {203, 154, 610, 459}},
        {400, 300, 813, 613, 0, 400, 300, 50, 50, {206, 156, 606, 456}},
        {1600, 1200, 813, 613, 1, 802, 601, 100, 100, {3, 4, 810, 609}},
        {803, 600, 900, 700, 1, 803, 600, 100, 100, {46, 47, 853, 652}},
    };
    for (const TCase& c : cases) {
        TBoardFixture f(c.PictureW, c.PictureH, 8, 6, c.AreaW, c.AreaH, c.Gap);
        const std::string at = std::to_string(c.PictureW) + " gap " + std::to_string(c.Gap);
        EXPECT_EQ(f.Picture.Width(), c.FittedW) << at;
        EXPECT_EQ(f.Picture.Height(), c.FittedH) << at;
        EXPECT_EQ(f.View.CellWidth(), c.CellW) << at;
        EXPECT_EQ(f.View.CellHeight(), c.CellH) << at;
        EXPECT_EQ(f.View.BoardRect(), c.Board) << at;
        EXPECT_EQ(f.Drag.Width(), c.CellW) << at;
        EXPECT_EQ(f.Drag.Height(), c.CellH) << at;
        EXPECT_EQ(f.Drag.Bpp(), 24) << at;
    }
}

TEST(BoardLayout, PixelsOfBoardGapsFrameAndArea) {
    TBoardFixture f(1600, 1200);
    const TRect b = f.View.BoardRect(); // (3, 4, 810, 609)
    const TColor dark = clFrameDark, light = clFrameLight;
    // The frame: dark through columns BL - 1 and BR + 1 and rows BT - 1 and BB + 1, white through
    // BL - 2, BR, BT - 2 and BB, the white winning where the two cross.
    EXPECT_EQ(f.At(b.Left - 1, 300), dark);
    EXPECT_EQ(f.At(b.Right + 1, 300), dark);
    EXPECT_EQ(f.At(400, b.Top - 1), dark);
    EXPECT_EQ(f.At(400, b.Bottom + 1), dark);
    EXPECT_EQ(f.At(1, 300), light); // column BL - 2
    EXPECT_EQ(f.At(400, 2), light); // row BT - 2
    EXPECT_EQ(f.At(811, 300), dark);
    EXPECT_EQ(f.At(400, 610), dark);
    EXPECT_EQ(f.At(b.Right, 300), light);
    EXPECT_EQ(f.At(400, b.Bottom), light);
    EXPECT_EQ(f.At(b.Right, b.Top - 1), light);
    EXPECT_EQ(f.At(b.Left - 1, b.Bottom), light);
    EXPECT_EQ(f.At(b.Right + 1, b.Bottom + 1), dark);
    EXPECT_EQ(f.At(b.Left - 2, b.Top - 2), light);
    // Around the frame the window colour.
    EXPECT_EQ(f.At(0, 0), clQdrWindow);
    EXPECT_EQ(f.At(812, 612), clQdrWindow);
    EXPECT_EQ(f.At(b.Right + 2, 300), clQdrWindow);
    // The gaps are white; the cells show their pieces.
    EXPECT_EQ(f.At(b.Left + 100, 300), clWhite);
    EXPECT_EQ(f.At(400, b.Top + 100), clWhite);
    EXPECT_EQ(f.At(b.Left, b.Top), CellColour(0, 0));
    EXPECT_EQ(f.At(b.Right - 2, b.Bottom - 1), CellColour(7, 5));
    f.ExpectBoardMatchesModel();
}

TEST(BoardLayout, ThePictureBeyondWholeCellsNeverShows) {
    // 803 pixels for 8 columns: cells of 100, the three rightmost columns (magenta) stay out.
    TBoardFixture f(803, 600, 8, 6, 900, 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 900; ++x)
            ASSERT_NE(f.At(x, y), RGBColor(255, 0, 255)) << x << "," << y;
}

TEST(BoardLayout, EachPieceShowsItsHomeRegionInItsCell) {
    TBoardFixture f(400, 300);
    // The piece whose home is (3, 2) in cell (0, 0): region (150, 100)-(200, 150) of the picture
    // at the board's top-left corner.
    TBoard::SwapCells(f.Board.Piece(3, 2), f.Board.Piece(0, 0));
    f.View.DrawBoard(false);
    EXPECT_EQ(f.At(203, 154), CellColour(3, 2));
    EXPECT_EQ(f.At(252, 203), CellColour(3, 2));
    EXPECT_EQ(f.At(253, 154), clWhite); // the gap after it
    f.Board.ShiftPieces(1, 0);
    f.Board.ShiftPieces(0, 1);
    f.View.DrawBoard(false);
    f.ExpectBoardMatchesModel();
}

TEST(BoardLayout, TakingTheGapsAwayAndBackKeepsTheCells) {
    TBoardFixture f(1600, 1200);
    const TRect withGaps = f.View.BoardRect();
    f.View.SetGap(0);
    f.View.LayoutBoard(false);
    EXPECT_EQ(f.View.CellWidth(), 100);
    EXPECT_EQ(f.View.BoardRect(), (TRect{6, 6, 806, 606}));
    f.ExpectBoardMatchesModel();
    // Back with gaps: the 802 x 601 picture still fits the 802 x 604 box, so the same board
    // comes back.
    f.View.SetGap(1);
    f.View.LayoutBoard(false);
    EXPECT_EQ(f.View.BoardRect(), withGaps);
    EXPECT_EQ(f.Picture.Width(), 802);
}

TEST(BoardHitTest, PointsMapToCellsOrToNone) {
    TBoardFixture f(400, 300); // board (203, 154, 610, 459), cells 50, gap 1
    struct TCase {
        int X, Y;
        int Col, Row; // -1: no piece
    };
    const TCase cases[] = {
        {202, 200, -1, -1}, {203, 200, 0, 0},   {253, 200, 0, 0},     {254, 200, 1, 0},
        {610, 200, 7, 0},   {611, 200, -1, -1}, {300, 153, -1, -1},   {300, 154, 1, 0},
        {300, 459, 1, 5},   {300, 460, -1, -1}, {-5000, 200, -1, -1}, {4000, 4000, -1, -1},
    };
    for (const TCase& c : cases) {
        const TPiece* p = f.View.PieceAt(c.X, c.Y);
        if (c.Col < 0) {
            EXPECT_EQ(p, nullptr) << c.X << "," << c.Y;
        } else {
            ASSERT_NE(p, nullptr) << c.X << "," << c.Y;
            EXPECT_EQ(p->Cell(), MakeCellId(uint8_t(c.Col), uint8_t(c.Row))) << c.X << "," << c.Y;
        }
    }
    EXPECT_EQ(CellCol(f.View.CellAtPoint(202, 200)), 255);
    EXPECT_EQ(CellRow(f.View.CellAtPoint(300, 153)), 255);
    EXPECT_EQ(CellCol(f.View.CellAtPoint(611, 200)), 8);

    TBoardFixture flat(400, 300, 8, 6, 813, 613, 0); // board (206, 156, 606, 456)
    EXPECT_NE(flat.View.PieceAt(605, 200), nullptr);
    EXPECT_EQ(flat.View.PieceAt(606, 200), nullptr);
}

TEST(BoardHitTest, PointsFarBesideABoardOfTinyCellsFindNoPiece) {
    // 10 columns of one pixel without gaps: 255 columns to the left of the board would wrap to
    // column 1 if the column were cut to its low byte.
    TBoardFixture f(10, 10, 10, 10, 813, 613, 0);
    ASSERT_EQ(f.View.CellWidth(), 1);
    const TRect b = f.View.BoardRect();
    EXPECT_EQ(f.View.PieceAt(b.Left - 255, b.Top), nullptr);
    EXPECT_EQ(f.View.PieceAt(b.Left + 257, b.Top), nullptr);
    EXPECT_NE(f.View.PieceAt(b.Left + 1, b.Top), nullptr);
}

TEST(BoardMarks, MisplacedPiecesGetADoubleRedRing) {
    TBoardFixture f(400, 300);
    // The piece of cell (2, 1) changes place with the one of (5, 4): both are misplaced.
    TBoard::SwapCells(f.Board.Piece(2, 1), f.Board.Piece(5, 4));
    f.View.DrawBoard(true);
    // Cell (2, 1) is (305, 205, 355, 255).
    for (int y = 205; y < 255; ++y)
        for (int x = 305; x < 355; ++x) {
            const bool ring = x == 305 || x == 306 || x == 353 || x == 354 || y == 205 ||
                              y == 206 || y == 253 || y == 254;
            ASSERT_EQ(f.At(x, y) == clRed, ring) << x << "," << y;
        }
    int redCells = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 6; ++r) {
            const TRect cell = f.View.CellRect(MakeCellId(uint8_t(c), uint8_t(r)), 1, true);
            redCells += f.At(cell.Left, cell.Top) == clRed;
        }
    EXPECT_EQ(redCells, 2);
    f.View.DrawBoard(false);
    EXPECT_EQ(f.At(305, 205), CellColour(5, 4));
}

TEST(BoardDrag, PressMoveAndDropSwapTwoPieces) {
    TBoardFixture f(400, 300);
    f.View.BeginDrag(230, 170, true);
    ASSERT_NE(f.View.DragPiece(), nullptr);
    EXPECT_EQ(f.View.DragPiece(), &f.Board.Piece(0, 0));
    EXPECT_EQ(f.View.GrabX(), 27);
    EXPECT_EQ(f.View.GrabY(), 16);
    EXPECT_EQ(f.View.DragX(), 203);
    EXPECT_EQ(f.View.DragY(), 154);
    EXPECT_EQ(f.At(203, 154), CellColour(0, 0)); // unchanged until the first move

    const TRect changed = f.View.MoveDrag(400, 300);
    EXPECT_EQ(f.View.DragX(), 373);
    EXPECT_EQ(f.View.DragY(), 284);
    EXPECT_EQ(changed, (TRect{203, 154, 423, 334}));
    EXPECT_EQ(f.At(203, 154), clWhite); // the piece's own cell is a hole now
    EXPECT_EQ(f.At(373, 284), CellColour(0, 0));
    EXPECT_EQ(f.At(422, 333), CellColour(0, 0));
    EXPECT_EQ(f.At(372, 284), CellColour(3, 2)); // the board next to the image

    f.View.EndDrag(false);
    EXPECT_EQ(f.View.DragPiece(), nullptr);
    EXPECT_EQ(f.Board.Piece(0, 0).Cell(), MakeCellId(3, 3));
    EXPECT_EQ(f.Board.Piece(3, 3).Cell(), MakeCellId(0, 0));
    f.ExpectBoardMatchesModel();
}

TEST(BoardDrag, TheImageStaysOnTheBoard) {
    struct TCase {
        int X, Y;         // pointer
        int DragX, DragY; // image
        int Col, Row;     // where the centre drops it
    };
    const TCase cases[] = {{900, 700, 560, 409, 7, 5},
                           {0, 0, 203, 154, 0, 0},
                           {-3000, 400, 203, 384, 0, 5},
                           {640, -20, 560, 154, 7, 0}};
    for (const TCase& c : cases) {
        TBoardFixture f(400, 300);
        f.View.BeginDrag(230, 170, true);
        f.View.MoveDrag(c.X, c.Y);
        EXPECT_EQ(f.View.DragX(), c.DragX) << c.X << "," << c.Y;
        EXPECT_EQ(f.View.DragY(), c.DragY) << c.X << "," << c.Y;
        f.View.EndDrag(false);
        EXPECT_EQ(f.Board.Piece(0, 0).Cell(), MakeCellId(uint8_t(c.Col), uint8_t(c.Row)));
        f.ExpectBoardMatchesModel();
    }
}

TEST(BoardDrag, MovingBackRestoresWhatTheImageCovered) {
    TBoardFixture f(400, 300);
    TFastDIB before;
    before.CopyFrom(f.Surface);
    f.View.BeginDrag(300, 250, true);
    for (int step = 0; step < 40; ++step)
        f.View.MoveDrag(300 + step * 9, 250 + step * 5);
    f.View.MoveDrag(300, 250); // back over the piece's own cell
    const TRect own = f.View.CellRect(MakeCellId(1, 1), 1, true);
    for (int y = 0; y < 613; ++y)
        for (int x = 0; x < 813; ++x) {
            const bool inOwnCell = x >= own.Left && x < own.Right && y >= own.Top && y < own.Bottom;
            ASSERT_EQ(f.At(x, y), inOwnCell ? CellColour(1, 1) : before.Pixel(x, y))
                << x << "," << y;
        }
}

TEST(BoardDrag, WithoutGapsThePressRingsThePiece) {
    TBoardFixture f(400, 300, 8, 6, 813, 613, 0); // board (206, 156, ...)
    const TRect changed = f.View.BeginDrag(210, 160, false);
    EXPECT_EQ(changed, (TRect{206, 156, 256, 206}));
    EXPECT_EQ(f.At(206, 156), clRed);
    EXPECT_EQ(f.At(255, 205), clRed);
    EXPECT_EQ(f.At(207, 157), CellColour(0, 0));
    // Released without a move: nothing swapped, the repaint takes the ring away.
    f.View.EndDrag(false);
    EXPECT_EQ(f.At(206, 156), CellColour(0, 0));
    EXPECT_EQ(f.Board.CorrectPercent(), 100);
}

TEST(BoardDrag, APressBesideTheBoardPicksNothingButTheGapLinesBelong) {
    TBoardFixture f(400, 300);
    f.View.BeginDrag(202, 170, true);
    EXPECT_EQ(f.View.DragPiece(), nullptr);
    EXPECT_EQ(f.View.MoveDrag(400, 300), TRect{});
    f.View.BeginDrag(610, 458, true); // the line right of the board belongs to the last column
    ASSERT_NE(f.View.DragPiece(), nullptr);
    EXPECT_EQ(f.View.DragPiece()->Cell(), MakeCellId(7, 5));
}
