// The main window on scaled screens (ctest runs these once more with QT_SCALE_FACTOR 2, 1.5 and
// 1.25, and on two offscreen screens of ratios 1 and 2). The board, the carried piece and the
// previews are drawn on the screen's own pixels: the pixels read back from the window are those
// of the picture fitted to the device size, made here from the picture file; the mouse, whose
// position carries fractions of a logical pixel, still decides the cell by the exact position.
// At a ratio of 1 the same tests hold with device pixels that are the logical ones.

#include "HighDpiFixture.h"

namespace {

TEST_F(HighDpiTest, TheBoardShowsThePictureFittedToItsDeviceSize) {
    // 1800 x 1350 fits the board as 802 x 601 with cells of 100; on the device it is shrunk
    // straight from its full size.
    StartOn(DetailPicture(1800, 1350), "detail.bmp");
    Arrange(*Form, {{Cell(0, 0), Cell(7, 5)}, {Cell(3, 2), Cell(2, 3)}});
    const TFastDIB picture = ExpectedBoardPicture();
    const TDeviceGeometry& d = Form->View().Device();
    EXPECT_EQ(Form->Surface().Width(), DeviceExtent(813, Ratio));
    // Each cell within a device pixel of 100 × r (one fewer where the frame needs the room).
    EXPECT_NEAR(d.CellWidth(), 100 * Ratio, 1.0);
    QImage shot = Shot(*Form);
    EXPECT_EQ(WrongBoardPixels(shot, picture), 0);
    // The gaps between the cells are white, at least one device pixel wide.
    const QPoint corner = RasterCorner(*Form->ImgMain, Ratio);
    const TRect gap{d.BoardRect().Left + d.CellWidth(), d.BoardRect().Top,
                    d.BoardRect().Left + d.CellWidth() + d.GapX(), d.BoardRect().Bottom};
    ASSERT_GE(gap.Width(), 1);
    EXPECT_EQ(WrongPixels(shot, corner, gap, nullptr, 0, 0, clWhite), 0);

    // Completed: the board is laid out again without gaps, from the same device picture.
    Arrange(*Form);
    Form->UpdateProgress();
    ASSERT_FALSE(Form->InPlay());
    EXPECT_EQ(Form->View().Device().GapX(), 0);
    shot = Shot(*Form);
    EXPECT_EQ(WrongBoardPixels(shot, picture), 0);
}

TEST_F(HighDpiTest, ACarriedPieceIsDrawnOnDevicePixels) {
    StartOn(DetailPicture(1800, 1350), "detail.bmp"); // board (3, 4, 810, 609), cells 100
    const TFastDIB picture = ExpectedBoardPicture();
    SendAt(QEvent::MouseButtonPress, {150.4, 160.7}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(Form->View().DragPiece(), &Form->Board().Piece(1, 1));
    SendAt(QEvent::MouseMove, {420.9, 350.2}, Qt::LeftButton, Qt::NoButton);
    // The grip is at (46, 55) of the cell at (104, 105): the image stands at (374, 295).
    EXPECT_EQ(Form->View().DragX(), 374);
    EXPECT_EQ(Form->View().DragY(), 295);
    EXPECT_EQ(WrongBoardPixels(Shot(*Form), picture), 0);
    // Carried to the corner, it stays whole inside the board.
    SendAt(QEvent::MouseMove, {2000, 2000}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form->View().DeviceDragRect().Right, Form->View().Device().BoardRect().Right);
    EXPECT_EQ(WrongBoardPixels(Shot(*Form), picture), 0);
    SendAt(QEvent::MouseButtonRelease, {2000, 2000}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Form->Board().Piece(1, 1).Cell(), Cell(7, 5));
    EXPECT_EQ(WrongBoardPixels(Shot(*Form), picture), 0);
}

// Collects what a control is asked to paint.
class TPaintRecorder : public QObject {
  public:
    explicit TPaintRecorder(QWidget* control) { control->installEventFilter(this); }
    QRegion Painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TEST_F(HighDpiTest, AMoveRepaintsWhereTheCarriedPieceWasAndWhereItIs) {
    // Window shots show the whole window drawn afresh; the screen gets only what a move repaints,
    // and a region missing the old place leaves a trail of the piece behind.
    SendAt(QEvent::MouseButtonPress, {230, 170}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(Form->View().DragPiece(), nullptr);
    const QPointF moves[] = {{260.5, 190.5}, {420.25, 350.75}, {90, 400}, {2000, 2000}};
    for (const QPointF& to : moves) {
        SCOPED_TRACE(to.x());
        QCoreApplication::processEvents();
        const QRect before = ToQRect(Form->View().DragRect());
        TPaintRecorder recorder(Form->ImgMain);
        SendAt(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        const QRect after = ToQRect(Form->View().DragRect());
        ASSERT_NE(after, before);
        EXPECT_TRUE(recorder.Painted.contains(before)) << "the old place is not repainted";
        EXPECT_TRUE(recorder.Painted.contains(after)) << "the new place is not repainted";
    }
    SendAt(QEvent::MouseButtonRelease, {2000, 2000}, Qt::NoButton, Qt::LeftButton);
}

TEST_F(HighDpiTest, PressesDecideTheCellByTheExactPointerOnCellsThatAreNotSquare) {
    StartOn(DetailPicture(1600, 900), "wide.bmp");
    // Two misplaced pieces away from the cases keep the game from ending at the first drop.
    Arrange(*Form, {{Cell(2, 1), Cell(2, 2)}});
    const uint8_t percent = Form->Board().CorrectPercent();
    ASSERT_EQ(Form->View().CellWidth(), 100);
    ASSERT_EQ(Form->View().CellHeight(), 75);
    const TRect b = Form->View().BoardRect();
    ASSERT_EQ(b, (TRect{3, 79, 810, 534}));
    struct TCase {
        double X, Y;  // offsets into the board
        int Col, Row; // -1: no piece
    };
    const TCase cases[] = {
        {10, 303.9, 0, 3},    // the last fraction of row 3's gap line
        {10, 304.0, 0, 4},    // row 4 begins: by the column step it would still be row 3
        {10, 304.25, 0, 4},   //
        {504.9, 10, 4, 0},    // column 4's gap line; by the row step it would be column 6
        {505.0, 10, 5, 0},    //
        {-0.25, 10, -1, -1},  // left of the board
        {10, -0.5, -1, -1},   // above it
        {807.5, 455.9, 7, 5}, // the gap lines beyond the last column and row belong to them
        {808.0, 10, -1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        const QPointF p(b.Left + c.X, b.Top + c.Y);
        SendAt(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        if (c.Col < 0) {
            EXPECT_EQ(Form->View().DragPiece(), nullptr);
        } else {
            EXPECT_EQ(Form->View().DragPiece(), &Form->Board().Piece(c.Col, c.Row));
            // The grip is the whole pixel under the pointer, from the cell's corner.
            EXPECT_EQ(Form->View().GrabX(), int(std::floor(p.x())) - b.Left - c.Col * 101);
            EXPECT_EQ(Form->View().GrabY(), int(std::floor(p.y())) - b.Top - c.Row * 76);
        }
        SendAt(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_EQ(Form->Board().CorrectPercent(), percent);
    }
}

struct TPressCase {
    const char* Name;
    QPointF At;
    bool Grips;
    TPoint Grab;
};

// On the fixture's board (203, 154, 610, 459) the piece whose home is (3, 3) stands in cell
// (0, 0): presses at the first and the last device pixel of a board pixel grip that board pixel.
TEST_F(HighDpiTest, APressGripsTheBoardPixelUnderEveryOneOfItsDevicePixels) {
    Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
    Form->UpdateProgress();
    const std::vector<TPressCase> cases = {
        {"the board's first pixel, first device pixel",
         {FirstDevicePixel(203), FirstDevicePixel(154)},
         true,
         {0, 0}},
        {"the board's first pixel, last device pixel",
         {LastDevicePixel(203), LastDevicePixel(154)},
         true,
         {0, 0}},
        {"the device pixel before the board",
         {FirstDevicePixel(203) - 1 / Ratio, FirstDevicePixel(154) - 1 / Ratio},
         false,
         {}},
        {"inside the cell, last device pixel",
         {LastDevicePixel(230), LastDevicePixel(170)},
         true,
         {27, 16}},
        {"one device pixel up and left",
         {FirstDevicePixel(230) - 1 / Ratio, FirstDevicePixel(170) - 1 / Ratio},
         true,
         {26, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SendAt(QEvent::MouseButtonPress, c.At, Qt::LeftButton, Qt::LeftButton);
        if (c.Grips) {
            EXPECT_EQ(Form->View().DragPiece(), &Form->Board().Piece(3, 3));
            EXPECT_EQ(Form->View().GrabX(), c.Grab.X);
            EXPECT_EQ(Form->View().GrabY(), c.Grab.Y);
        } else {
            EXPECT_EQ(Form->View().DragPiece(), nullptr);
        }
        SendAt(QEvent::MouseButtonRelease, c.At, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_EQ(Form->GgPercent->Progress(), 95);
    }
}

TEST_F(HighDpiTest, ADragInDevicePixelsSwapsThePieces) {
    Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
    Form->UpdateProgress();
    const TArrangement before = ShownArrangement(*Form);
    SendAt(QEvent::MouseButtonPress, {FirstDevicePixel(230), FirstDevicePixel(170)}, Qt::LeftButton,
           Qt::LeftButton);
    SendAt(QEvent::MouseMove, {LastDevicePixel(400), LastDevicePixel(300)}, Qt::LeftButton,
           Qt::NoButton);
    // The carried image follows the pointer by whole board pixels.
    EXPECT_EQ(Form->View().DragX(), 400 - 27);
    EXPECT_EQ(Form->View().DragY(), 300 - 16);
    SendAt(QEvent::MouseButtonRelease, {LastDevicePixel(400), LastDevicePixel(300)}, Qt::NoButton,
           Qt::LeftButton);

    const TArrangement expected = Exchanged(before, kRows, Cell(0, 0), Cell(3, 3));
    EXPECT_EQ(ModelArrangement(Form->Board()), expected);
    EXPECT_EQ(ShownArrangement(*Form), expected);
    EXPECT_EQ(Form->GgPercent->Progress(), 100);
}

} // namespace
