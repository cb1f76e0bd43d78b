// The board drawn on device pixels: how the logical board maps onto the device surface, and the
// board view painting, carrying a piece and laying out again at device pixel ratios above 1.

#include "core/DeviceScale.h"
#include "game/BoardView.h"
#include "pictures/QdrUtils.h"
#include "support/CellPictures.h"
#include "support/Cells.h"
#include "support/CellwisePicture.h"
#include "support/Rasters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The layout of a board on the big area unless another is given.
TLogicalBoard Logical(int pictureW, int pictureH, int cols, int rows, int gap, int areaW = 813,
                      int areaH = 613) {
    return LayOutBoard(pictureW, pictureH, cols, rows, gap, areaW, areaH);
}

} // namespace

TEST(DeviceGeometry, AtARatioOfOneEveryFigureIsTheLogicalOne) {
    const TLogicalBoard boards[] = {Logical(400, 300, 8, 6, 1), Logical(400, 300, 8, 6, 0),
                                    Logical(1600, 1200, 8, 6, 1), Logical(1600, 900, 8, 6, 1),
                                    Logical(803, 600, 8, 6, 1, 900, 700)};
    for (const TLogicalBoard& b : boards) {
        const TDeviceGeometry d(b, 1.0);
        SCOPED_TRACE(std::to_string(b.PictureWidth) + " gap " + std::to_string(b.Gap));
        EXPECT_TRUE(d.IsIdentity());
        EXPECT_EQ(d.AreaWidth(), b.AreaWidth);
        EXPECT_EQ(d.AreaHeight(), b.AreaHeight);
        EXPECT_EQ(d.CellWidth(), b.CellWidth);
        EXPECT_EQ(d.CellHeight(), b.CellHeight);
        EXPECT_EQ(d.GapX(), b.Gap);
        EXPECT_EQ(d.GapY(), b.Gap);
        EXPECT_EQ(d.BoardRect(), b.BoardRect);
        EXPECT_EQ(d.PictureWidth(), b.PictureWidth);
        EXPECT_EQ(d.PictureHeight(), b.PictureHeight);
        EXPECT_EQ(d.LineWidth(), 1);
        const TPoint corner{b.BoardRect.Left + 17, b.BoardRect.Top + 9};
        EXPECT_EQ(d.DragPosition(corner.X, corner.Y), corner);
    }
}

TEST(DeviceGeometry, ExamplesAtOneAndAHalf) {
    // 400 x 300 on the big area with gaps: cells of 50 become 75; a step of 51 becomes 76.5,
    // rounded 77, so the gaps are 2; the board of 8 x 75 + 7 x 2 = 614 by 6 x 75 + 5 x 2 = 460
    // is centred on the logical centre (406.5, 306.5) x 1.5 = (609.75, 459.75).
    const TDeviceGeometry square(Logical(400, 300, 8, 6, 1), 1.5);
    EXPECT_EQ(square.AreaWidth(), 1221); // 1219.5 rounded up, and one for the half pixel
    EXPECT_EQ(square.AreaHeight(), 921);
    EXPECT_EQ(square.CellWidth(), 75);
    EXPECT_EQ(square.CellHeight(), 75);
    EXPECT_EQ(square.GapX(), 2);
    EXPECT_EQ(square.GapY(), 2);
    EXPECT_EQ(square.BoardRect(), (TRect{303, 230, 917, 690}));
    EXPECT_EQ(square.PictureWidth(), 600);
    EXPECT_EQ(square.PictureHeight(), 450);
    EXPECT_EQ(square.LineWidth(), 2);
    // The carried image at (373, 284), 170 and 130 logical pixels into the board.
    EXPECT_EQ(square.DragPosition(373, 284), (TPoint{303 + 257, 230 + 196}));
    // At the last cell it lies exactly on the last device cell.
    EXPECT_EQ(square.DragPosition(560, 409), (TPoint{842, 615}));

    // A 16:9 picture on 8 x 6: the board (3, 79, 810, 534) of cells of 100 x 75. The steps 101
    // and 76 become 152 and 114, so with gaps of 2 the cells are 150 x 112; but 8 cells of 150
    // leave the frame (two lines of 2 each side) no room on the 1219 device pixels the area may
    // show, so the cells give up a pixel each: 149, and the board of 8 x 149 + 7 x 2 = 1206 by
    // 6 x 112 + 5 x 2 = 682 is centred on (406.5, 306.5) x 1.5 = (609.75, 459.75).
    const TDeviceGeometry wide(Logical(1600, 900, 8, 6, 1), 1.5);
    EXPECT_EQ(wide.CellWidth(), 149);
    EXPECT_EQ(wide.CellHeight(), 112);
    EXPECT_EQ(wide.GapX(), 2);
    EXPECT_EQ(wide.GapY(), 2);
    EXPECT_EQ(wide.BoardRect(), (TRect{7, 119, 1213, 801}));
    // The 802 x 451 picture at 149 / 100 and 112 / 75 (673.49).
    EXPECT_EQ(wide.PictureWidth(), 1195);
    EXPECT_EQ(wide.PictureHeight(), 673);
    EXPECT_EQ(wide.CellRect(Cell(7, 5), false), (TRect{1043, 560, 1192, 672}));
}

TEST(DeviceGeometry, EveryDrawnCellLiesOnItsLogicalCell) {
    struct TCase {
        int PictureW, PictureH, Cols, Rows, Gap;
    };
    // Among them pictures that come within two logical pixels of the area's edges: 3:2 at the
    // sides, square at the top and bottom.
    const TCase boards[] = {{400, 300, 8, 6, 1},   {1600, 1200, 10, 10, 1}, {1600, 900, 8, 6, 1},
                            {1533, 1000, 7, 9, 1}, {1024, 768, 10, 10, 0},  {333, 999, 2, 10, 1},
                            {3000, 2000, 8, 6, 1}, {2000, 2000, 8, 6, 1},   {3000, 2000, 2, 2, 0}};
    for (double ratio : {1.25, 1.5, 1.6, 1.75, 2.0, 3.0}) {
        for (const TCase& c : boards) {
            const TLogicalBoard b = Logical(c.PictureW, c.PictureH, c.Cols, c.Rows, c.Gap);
            const TDeviceGeometry d(b, ratio);
            SCOPED_TRACE(std::to_string(ratio) + ": " + std::to_string(c.PictureW) + "x" +
                         std::to_string(c.PictureH) + " on " + std::to_string(c.Cols) + "x" +
                         std::to_string(c.Rows));
            // Lines grow with the ratio; every gap is one of them, the same both ways.
            EXPECT_EQ(d.LineWidth(), std::max(1, int(std::floor(ratio + 0.5))));
            EXPECT_EQ(d.GapX(), c.Gap > 0 ? d.LineWidth() : 0);
            EXPECT_EQ(d.GapY(), d.GapX());
            // The frame, two lines outside the board, lies on device pixels that show the area
            // wherever the area stands in its window.
            int shownW = d.AreaWidth(), shownH = d.AreaHeight();
            for (int at = 0; at < 4; ++at) {
                const TDeviceArea shown = DeviceAreaAt(at, at, b.AreaWidth, b.AreaHeight, ratio);
                shownW = std::min(shownW, shown.DeviceWidth);
                shownH = std::min(shownH, shown.DeviceHeight);
            }
            const int frame = 2 * d.LineWidth();
            EXPECT_GE(d.BoardRect().Left, frame);
            EXPECT_GE(d.BoardRect().Top, frame);
            EXPECT_LE(d.BoardRect().Right + frame, shownW);
            EXPECT_LE(d.BoardRect().Bottom + frame, shownH);
            // The device picture holds every whole cell.
            EXPECT_GE(d.PictureWidth(), c.Cols * d.CellWidth());
            EXPECT_GE(d.PictureHeight(), c.Rows * d.CellHeight());
            for (int col = 0; col < c.Cols; ++col)
                for (int row = 0; row < c.Rows; ++row) {
                    // The pointer at the middle of a drawn cell is over that logical cell.
                    const TRect cell = d.CellRect(Cell(col, row), true);
                    const double x = (cell.Left + cell.Right) / 2.0 / ratio;
                    const double y = (cell.Top + cell.Bottom) / 2.0 / ratio;
                    const double left = b.BoardRect.Left + col * (b.CellWidth + b.Gap);
                    const double top = b.BoardRect.Top + row * (b.CellHeight + b.Gap);
                    EXPECT_TRUE(x >= left && x < left + b.CellWidth) << col << "," << row;
                    EXPECT_TRUE(y >= top && y < top + b.CellHeight) << col << "," << row;
                    // A carried image standing on a cell is drawn on that cell.
                    const TPoint at = d.DragPosition(int(left), int(top));
                    EXPECT_EQ(at, (TPoint{cell.Left, cell.Top})) << col << "," << row;
                }
            // The carried image never leaves the device board.
            const TPoint far = d.DragPosition(b.BoardRect.Right + 500, b.BoardRect.Bottom + 500);
            EXPECT_EQ(far.X + d.CellWidth(), d.BoardRect().Right);
            EXPECT_EQ(far.Y + d.CellHeight(), d.BoardRect().Bottom);
        }
    }
}

namespace {

// Whether the frame and every cell of a layout lie on device pixels the area shows wherever it
// stands in its window, every cell inside the board and the device picture, and the pointer at
// a drawn cell's middle over that logical cell.
::testing::AssertionResult OnShownPixels(const TLogicalBoard& b, double ratio) {
    const TDeviceGeometry d(b, ratio);
    int shownW = d.AreaWidth(), shownH = d.AreaHeight();
    for (int at = 0; at < 4; ++at) {
        const TDeviceArea shown = DeviceAreaAt(at, at, b.AreaWidth, b.AreaHeight, ratio);
        shownW = std::min(shownW, shown.DeviceWidth);
        shownH = std::min(shownH, shown.DeviceHeight);
    }
    const TRect& board = d.BoardRect();
    const int frame = 2 * d.LineWidth();
    if (board.Left < frame || board.Top < frame || board.Right + frame > shownW ||
        board.Bottom + frame > shownH)
        return ::testing::AssertionFailure()
               << "the frame around (" << board.Left << ", " << board.Top << ", " << board.Right
               << ", " << board.Bottom << "), " << frame << " wide, leaves " << shownW << " x "
               << shownH;
    if (d.PictureWidth() < b.ColCount * d.CellWidth() ||
        d.PictureHeight() < b.RowCount * d.CellHeight())
        return ::testing::AssertionFailure() << "the device picture lacks whole cells";
    for (int col = 0; col < b.ColCount; ++col)
        for (int row = 0; row < b.RowCount; ++row) {
            const TRect cell = d.CellRect(Cell(col, row), true);
            if (cell.Left < board.Left || cell.Top < board.Top || cell.Right > board.Right ||
                cell.Bottom > board.Bottom || cell.Right <= cell.Left || cell.Bottom <= cell.Top)
                return ::testing::AssertionFailure()
                       << "cell " << col << "," << row << " at (" << cell.Left << ", " << cell.Top
                       << ", " << cell.Right << ", " << cell.Bottom << ")";
            const double x = (cell.Left + cell.Right) / 2.0 / ratio;
            const double y = (cell.Top + cell.Bottom) / 2.0 / ratio;
            const int left = b.BoardRect.Left + col * (b.CellWidth + b.Gap);
            const int top = b.BoardRect.Top + row * (b.CellHeight + b.Gap);
            if (!(x >= left && x < left + b.CellWidth && y >= top && y < top + b.CellHeight))
                return ::testing::AssertionFailure()
                       << "cell " << col << "," << row << " drawn away from its logical cell";
        }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DeviceGeometry, OverASweepOfPicturesGridsAndAreasEveryCellAndTheFrameShow) {
    // The two areas of the window, and others of odd and even sides.
    const std::pair<int, int> areas[] = {{813, 613}, {600, 450}, {599, 449},
                                         {640, 480}, {357, 263}, {1001, 700}};
    uint32_t seed = 20261217;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    for (const double ratio : {1.25, 1.5, 1.75, 2.0, 2.5})
        for (const auto& [areaW, areaH] : areas)
            for (int k = 0; k < 80; ++k) {
                // Pictures from four times as wide as high to four times as high as wide,
                // among them ones that come within two logical pixels of the area's sides (the
                // first few, of the area's own shape).
                const int w = k < 4 ? areaW * (k + 1) : next(40, 5000);
                const int h = k < 4 ? areaH * (k + 1) : std::clamp(next(40, 5000), w / 4, w * 4);
                const int cols = next(2, 10), rows = next(2, 10), gap = next(0, 1);
                const TLogicalBoard b = LayOutBoard(w, h, cols, rows, gap, areaW, areaH);
                EXPECT_TRUE(OnShownPixels(b, ratio))
                    << "ratio " << ratio << ", " << w << "x" << h << " picture, " << cols << "x"
                    << rows << " cells, gap " << gap << ", area " << areaW << "x" << areaH;
            }
}

TEST(DeviceGeometry, RectanglesBetweenLogicalAndDevicePixels) {
    EXPECT_EQ(LogicalCover({20, 30, 120, 90}, 2.0), (TRect{10, 15, 60, 45}));
    EXPECT_EQ(LogicalCover({21, 31, 121, 91}, 2.0), (TRect{10, 15, 61, 46}));
    // One device pixel to spare where the window system may place a pixel half off.
    EXPECT_EQ(LogicalCover({30, 30, 90, 90}, 1.5), (TRect{19, 19, 61, 61}));
    EXPECT_EQ(LogicalCover({}, 1.5), TRect{});
    EXPECT_EQ(LogicalCover({7, 8, 9, 10}, 1.0), (TRect{7, 8, 9, 10}));
    EXPECT_EQ(DrawingRatio(0.5), 1.0);
    EXPECT_EQ(DrawingRatio(NAN), 1.0);
    EXPECT_EQ(DrawingRatio(1.25), 1.25);
    EXPECT_EQ(DrawingRatio(6.0), 4.0);
}

namespace {

// A board of 8 x 6 on the big area drawn at a ratio, its picture painted by DetailPicture.
struct TScaledBoard {
    TBoard Board;
    TFastDIB Source;
    TBoardPicture Picture;
    TBoardView View{Board, Picture};
    const TFastDIB& Surface = View.Surface();
    const TFastDIB& Drag = View.DragDib();

    TScaledBoard(double ratio, int pictureW, int pictureH, uint8_t gap = 1, int cols = 8,
                 int rows = 6) {
        Source = DetailPicture(pictureW, pictureH);
        TDecodedPicture copy;
        copy.CopyFrom(Source);
        Picture.Set(std::move(copy));
        Board.Build(uint8_t(cols), uint8_t(rows));
        View.SetRatio(ratio);
        View.SetArea(813, 613);
        View.SetGap(gap);
        View.LayoutBoard(false);
    }

    // The picture fitted to the board's device size, made here from the full picture: the sides
    // of the logical fit scaled by the device cell (as the geometry gives it) over the logical
    // cell, each cell shrunk smoothly on its own from its part of the picture (the logical cells
    // scaled to the full picture, edges rounded to whole pixels).
    TFastDIB ExpectedDevicePicture(const TFastDIB& source) const {
        const int cols = Board.ColCount(), rows = Board.RowCount(), gap = View.Gap();
        const TLogicalBoard b =
            LayOutBoard(source.Width(), source.Height(), cols, rows, gap, 813, 613);
        const int w = b.PictureWidth, h = b.PictureHeight, cw = b.CellWidth, ch = b.CellHeight;
        const int dcw = View.Device().CellWidth(), dch = View.Device().CellHeight();
        return CellwisePicture(
            source, w, h, cols, rows, cw, ch, int(std::lround(double(w) * dcw / cw)),
            int(std::lround(double(h) * dch / ch)), dcw, dch, TResampling::Smooth);
    }

    // Surface pixels of the device cell that differ from the region of picture at (sx, sy).
    int WrongPixels(const TRect& cell, const TFastDIB& picture, int sx, int sy) const {
        int wrong = 0;
        for (int y = 0; y < cell.Height(); ++y)
            for (int x = 0; x < cell.Width(); ++x)
                wrong +=
                    Surface.Pixel(cell.Left + x, cell.Top + y) != picture.Pixel(sx + x, sy + y);
        return wrong;
    }

    // Every piece shows its home region of picture in its device cell, pixel for pixel.
    void ExpectCellsShow(const TFastDIB& picture) const {
        const TDeviceGeometry& d = View.Device();
        for (int c = 0; c < Board.ColCount(); ++c)
            for (int r = 0; r < Board.RowCount(); ++r) {
                const TPiece& p = Board.Piece(c, r);
                const TRect home = d.CellRect(p.HomeCell(), false);
                EXPECT_EQ(WrongPixels(d.CellRect(p.Cell(), true), picture, home.Left, home.Top), 0)
                    << "cell " << int(p.Col) << "," << int(p.Row);
            }
    }
};

} // namespace

TEST(ScaledBoard, EachCellShowsItsHomeRegionOfThePictureFittedToTheDeviceBoard) {
    struct TCase {
        double Ratio;
        int PictureW, PictureH;
    };
    // Large pictures are shrunk to the device size straight from their full size; the small one
    // has fewer pixels than the device board and is enlarged to it.
    const TCase cases[] = {
        {2.0, 2400, 1800}, {1.5, 2400, 1800}, {1.25, 1600, 900}, {1.5, 1600, 900}, {2.0, 400, 300}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Ratio) + " " + std::to_string(c.PictureW));
        TScaledBoard f(c.Ratio, c.PictureW, c.PictureH);
        TBoard::SwapCells(f.Board.Piece(0, 0), f.Board.Piece(7, 5));
        TBoard::SwapCells(f.Board.Piece(3, 2), f.Board.Piece(4, 1));
        f.View.DrawBoard(false);
        const TDeviceGeometry& d = f.View.Device();
        EXPECT_EQ(f.Surface.Width(), d.AreaWidth());
        EXPECT_EQ(f.Surface.Height(), d.AreaHeight());
        EXPECT_EQ(f.Drag.Width(), d.CellWidth());
        EXPECT_EQ(f.Drag.Height(), d.CellHeight());
        f.ExpectCellsShow(f.ExpectedDevicePicture(f.Source));
        // The gaps stay white, and the frame lines are LineWidth device pixels wide: the dark
        // one next to the board's left edge, the light one outside it (where a board that fills
        // the area leaves room for it).
        const TRect& b = d.BoardRect();
        const int line = d.LineWidth();
        ASSERT_GE(b.Left, line);
        EXPECT_EQ(f.Surface.Pixel(b.Left + d.CellWidth(), b.Top + 5), clWhite);
        EXPECT_EQ(f.Surface.Pixel(b.Left + d.CellWidth() + d.GapX() - 1, b.Top + 5), clWhite);
        EXPECT_EQ(f.Surface.Pixel(b.Left + 5, b.Top + d.CellHeight() + d.GapY() - 1), clWhite);
        for (int i = 1; i <= line; ++i) {
            EXPECT_EQ(f.Surface.Pixel(b.Left - i, b.Top + 40), clFrameDark) << i;
            if (b.Left - line - i >= 0) {
                EXPECT_EQ(f.Surface.Pixel(b.Left - line - i, b.Top + 40), clFrameLight) << i;
            }
            EXPECT_EQ(f.Surface.Pixel(b.Right + i - 1, b.Top + 40), clFrameLight) << i;
            EXPECT_EQ(f.Surface.Pixel(b.Right + line + i - 1, b.Top + 40), clFrameDark) << i;
        }
        if (b.Left > 2 * line) {
            EXPECT_EQ(f.Surface.Pixel(b.Left - 2 * line - 1, b.Top + 40), clQdrWindow);
        }
    }
}

TEST(ScaledBoard, ACarriedPieceFollowsThePointerOnDevicePixels) {
    TScaledBoard f(1.5, 2400, 1800); // logical cells 100 x 100, board (3, 4, 810, 609)
    const TFastDIB expected = f.ExpectedDevicePicture(f.Source);
    const TDeviceGeometry& d = f.View.Device();
    TFastDIB before;
    before.CopyFrom(f.Surface);
    const TRect own = d.CellRect(Cell(1, 1), true);

    EXPECT_EQ(f.View.BeginDrag(150, 160, true), TRect{});
    EXPECT_EQ(f.View.DeviceDragRect(), own);
    const TRect changed = f.View.MoveDrag(420, 350);
    const TRect image = f.View.DeviceDragRect();
    EXPECT_EQ((TPoint{image.Left, image.Top}), d.DragPosition(f.View.DragX(), f.View.DragY()));
    EXPECT_EQ(changed, (TRect{own.Left, own.Top, image.Right, image.Bottom}));
    // The image shows the piece's home region; its own cell is white where the image leaves it;
    // everything else is as before.
    const TRect home = d.CellRect(Cell(1, 1), false);
    EXPECT_EQ(f.WrongPixels(image, expected, home.Left, home.Top), 0);
    int wrong = 0;
    for (int y = 0; y < f.Surface.Height(); ++y)
        for (int x = 0; x < f.Surface.Width(); ++x) {
            auto in = [&](const TRect& r) {
                return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            };
            if (in(image))
                continue;
            wrong += f.Surface.Pixel(x, y) != (in(own) ? clWhite : before.Pixel(x, y));
        }
    EXPECT_EQ(wrong, 0);

    // Dropped there: the two pieces exchange cells and the board shows it.
    f.View.EndDrag(false);
    const TPoint centre = RectCenter(f.View.DragRect());
    const TCellId target = f.View.CellAtPoint(centre.X, centre.Y);
    EXPECT_EQ(f.Board.Piece(1, 1).Cell(), target);
    f.ExpectCellsShow(expected);
}

TEST(ScaledBoard, MarksAndRingsAreAsWideAsTheRatio) {
    TScaledBoard f(2.0, 2400, 1800, 0);
    const TDeviceGeometry& d = f.View.Device();
    ASSERT_EQ(d.LineWidth(), 2);
    TBoard::SwapCells(f.Board.Piece(2, 1), f.Board.Piece(5, 4));
    f.View.DrawBoard(true);
    const TRect cell = d.CellRect(Cell(2, 1), true);
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x) {
            const int inset = std::min(std::min(x - cell.Left, cell.Right - 1 - x),
                                       std::min(y - cell.Top, cell.Bottom - 1 - y));
            ASSERT_EQ(f.Surface.Pixel(x, y) == clRed, inset < 4) << x << "," << y;
        }
    // The ring of a press while the cells are drawn without gaps is one logical pixel: two here.
    f.View.DrawBoard(false);
    const TRect pressed = d.CellRect(Cell(0, 0), true);
    EXPECT_EQ(f.View.BeginDrag(f.View.BoardRect().Left + 5, f.View.BoardRect().Top + 5, false),
              pressed);
    EXPECT_EQ(f.Surface.Pixel(pressed.Left + 1, pressed.Top + 30), clRed);
    EXPECT_NE(f.Surface.Pixel(pressed.Left + 2, pressed.Top + 30), clRed);
}

TEST(ScaledBoard, LayingOutAgainKeepsTheDetailAndTakesANewPicture) {
    TScaledBoard f(2.0, 2400, 1800);
    const TFastDIB expected = f.ExpectedDevicePicture(f.Source);
    // Gaps away and back: the logical picture is already fitted, the device picture still holds
    // the detail of the full picture.
    f.View.SetGap(0);
    f.View.LayoutBoard(false);
    f.View.SetGap(1);
    f.View.LayoutBoard(false);
    EXPECT_EQ(f.Picture.Width(), 802);
    f.ExpectCellsShow(expected);

    // Another picture of the same size in the same image is a new picture.
    const TFastDIB other = DetailPicture(2400, 1800, 100);
    TDecodedPicture copy;
    copy.CopyFrom(other);
    f.Picture.Set(std::move(copy));
    f.View.LayoutBoard(false);
    f.ExpectCellsShow(f.ExpectedDevicePicture(other));

    // Back at a ratio of 1 the board is drawn from the logical picture, as always.
    copy.CopyFrom(other);
    f.Picture.Set(std::move(copy));
    f.View.SetRatio(1.0);
    f.View.SetArea(813, 613);
    f.View.LayoutBoard(false);
    EXPECT_EQ(f.Surface.Width(), 813);
    EXPECT_EQ(f.View.DrawnPicture().Width(), 802);
    f.ExpectCellsShow(f.View.DrawnPicture());
}

TEST(ScaledBoard, APieceTakesNoColourFromItsNeighboursInThePicture) {
    struct TCase {
        double Ratio;
        int CellSide; // of the picture's cells: 302 is shrunk, 151 enlarged to the device board
    };
    // 4 x 4 square cells fill the board's height exactly (611 less 3 gaps and 4 pixels of frame
    // leave 604 logical pixels, cells of 151), so that the game's cells are the picture's flat
    // cells at every ratio.
    const TCase cases[] = {{1.25, 302}, {1.5, 302}, {1.75, 302}, {2.0, 302},
                           {1.25, 151}, {1.5, 151}, {1.75, 151}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Ratio) + " cells of " + std::to_string(c.CellSide));
        TBoard board;
        TBoardPicture picture;
        picture.Set(TDecodedPicture(CellPicture(4, 4, c.CellSide, c.CellSide)));
        TBoardView view{board, picture};
        board.Build(4, 4);
        view.SetRatio(c.Ratio);
        view.SetArea(813, 611);
        view.LayoutBoard(false);
        ASSERT_EQ(view.CellWidth(), 151);
        ASSERT_EQ(picture.Height(), 604);
        // Every piece away from home, beside pieces it never stood beside in the picture.
        for (int col = 0; col < 4; ++col)
            TBoard::SwapCells(board.Piece(col, 0), board.Piece(3 - col, 3));
        TBoard::SwapCells(board.Piece(0, 1), board.Piece(3, 2));
        TBoard::SwapCells(board.Piece(1, 1), board.Piece(2, 2));
        TBoard::SwapCells(board.Piece(2, 1), board.Piece(1, 2));
        TBoard::SwapCells(board.Piece(3, 1), board.Piece(0, 2));
        view.DrawBoard(false);
        const TDeviceGeometry& d = view.Device();
        int blended = 0;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                const TPiece& piece = board.Piece(col, row);
                const TRect cell = d.CellRect(piece.Cell(), true);
                const TColor own = CellColour(piece.HomeCol, piece.HomeRow);
                for (int y = cell.Top; y < cell.Bottom; ++y)
                    for (int x = cell.Left; x < cell.Right; ++x)
                        blended += view.Surface().Pixel(x, y) != own;
            }
        EXPECT_EQ(blended, 0);
        // Between the cells only the gaps' white.
        const TRect& b = d.BoardRect();
        int other = 0;
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x) {
                const TColor p = view.Surface().Pixel(x, y);
                bool known = p == clWhite;
                for (int i = 0; i < 16 && !known; ++i)
                    known = p == CellColour(i / 4, i % 4);
                other += !known;
            }
        EXPECT_EQ(other, 0);
    }
}
