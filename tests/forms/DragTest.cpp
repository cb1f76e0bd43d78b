// Dragging pieces with real mouse events on the board area of the main window.

#include "MainFormFixture.h"
#include "support/Cells.h"

#include "forms/widgets/Gauge.h"
#include "forms/widgets/ImageControl.h"

#include <QCheckBox>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// Eight columns of six rows give the 48 pieces that the percentages count.
constexpr int kRows = 6;

// The piece whose home is (3, 3) stands in cell (0, 0) and the other way round, and (1, 1) and
// (2, 2) are exchanged too: 44 of 48 pieces at home, 91 %.
void ArrangeForDrag(TMainForm& form) {
    // Two exchanges leave 44 of 48 pieces at home; 44 * 100 / 48 is 91.67, and the gauge shows 91,
    // so it rounds down.
    Arrange(form, {{Cell(0, 0), Cell(3, 3)}, {Cell(1, 1), Cell(2, 2)}});
    form.UpdateProgress();
    ASSERT_EQ(form.GgPercent->Progress(), 91);
}

class DragTest : public TMainFormTest {
  protected:
    void SetUp() override {
        Form = MakeForm();
        // Cells are 50 pixels with a 1-pixel gap, a stride of 51: 8 * 50 + 7 = 407 and 203 + 407 =
        // 610; 6 * 50 + 5 = 305 and 154 + 305 = 459.
        ASSERT_EQ(Form->View().BoardRect(), (TRect{203, 154, 610, 459}));
        ASSERT_EQ(Form->View().CellWidth(), 50);
        ArrangeForDrag(*Form);
    }
    std::unique_ptr<TMainForm> Form;
};

// Moves are sent in order before the release at Release, and Percent is the gauge after the drop.
struct TDragCase {
    const char* Name;
    std::vector<QPoint> Moves;
    QPoint Release;
    // Where the carried image stands after the last move.
    TPoint Image;
    // The cell whose piece the carried one is exchanged with; (0, 0) is its own.
    TCellId Target;
    int Percent;
};

TEST_F(DragTest, PressCarryAndDropFromCellZeroZero) {
    // Pressing at (230, 170) grabs 27, 16 into cell (0, 0). A move to (400, 300) puts the image at
    // 373, 284; its centre (398, 309) lies in column (398 - 203) / 51 = 3 and row 3. Beyond the
    // board the image clamps to 610 - 50 and 459 - 50. Swapping with (3, 3) makes 46 of 48 right
    // (95 %), and with (7, 5) 43 of 48 (89 %).
    const TDragCase cases[] = {
        {"carried to the middle", {{400, 300}}, {400, 300}, {373, 284}, Cell(3, 3), 95},
        {"beyond the bottom-right", {{900, 700}}, {900, 700}, {560, 409}, Cell(7, 5), 89},
        {"to the area's corner, back on its own cell",
         {{0, 0}},
         {1, 1},
         {203, 154},
         Cell(0, 0),
         91},
        {"released without a move", {}, {230, 170}, {203, 154}, Cell(0, 0), 91},
        // The drop goes by the image's centre, wherever the pointer is let go.
        {"released far outside the window", {{400, 300}}, {-300, 900}, {373, 284}, Cell(3, 3), 95},
        {"only the last move counts",
         {{900, 700}, {-50, -40}, {400, 300}},
         {400, 300},
         {373, 284},
         Cell(3, 3),
         95},
    };
    for (const TDragCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ArrangeForDrag(*Form);
        const TArrangement before = ShownArrangement(*Form);
        const TFastDIB surfaceBefore = CopyOf(Form->Surface());

        PressOn(*Form, {230, 170});
        // The carried piece is the one ArrangeForDrag put in cell (0, 0); its grab offset and
        // image start come from the press point less the cell's corner.
        ASSERT_EQ(Form->View().DragPiece(), &Form->Board().Piece(3, 3));
        EXPECT_EQ(Form->View().GrabX(), 27);
        EXPECT_EQ(Form->View().GrabY(), 16);
        EXPECT_EQ(Form->View().DragX(), 203);
        EXPECT_EQ(Form->View().DragY(), 154);
        // While the gaps are shown, a press only starts the drag; the first move is what draws.
        EXPECT_TRUE(SameSurface(Form->Surface(), surfaceBefore)) << "the press drew something";

        for (const QPoint& p : c.Moves)
            MoveTo(*Form, p);
        EXPECT_EQ(Form->View().DragX(), c.Image.X);
        EXPECT_EQ(Form->View().DragY(), c.Image.Y);
        if (!c.Moves.empty()) {
            // The carried image shows the piece's home region, corner to corner.
            for (const TPoint& p : {c.Image, TPoint{c.Image.X + 49, c.Image.Y + 49},
                                    TPoint{c.Image.X + 25, c.Image.Y + 25}})
                EXPECT_EQ(Form->Surface().Pixel(p.X, p.Y), CellColour(3, 3)) << p.X << "," << p.Y;
            // Its own cell is white wherever the image does not cover it.
            if (c.Image.X != 203 || c.Image.Y != 154) {
                // Pixel (205, 156) lies inside cell (0, 0) near its corner, so it shows the white
                // left behind only once the image has moved away.
                EXPECT_EQ(Form->Surface().Pixel(205, 156), clWhite);
            }
        }

        ReleaseAt(*Form, c.Release);
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_EQ(Form->GgPercent->Progress(), c.Percent);
        EXPECT_TRUE(Form->InPlay());
        EXPECT_TRUE(Dialogs.Messages.empty());
        // With Target equal to (0, 0) the exchange changes nothing, so the same check also covers
        // a drop back on the piece's own cell.
        const TArrangement expected = Exchanged(before, kRows, Cell(0, 0), c.Target);
        EXPECT_EQ(ModelArrangement(Form->Board()), expected);
        EXPECT_EQ(ShownArrangement(*Form), expected);
        if (c.Target == Cell(0, 0)) {
            EXPECT_TRUE(SameSurface(Form->Surface(), surfaceBefore))
                << "a drop on its own cell repaints the board as it was";
        }

        // Moves after the drop carry nothing.
        const TFastDIB afterDrop = CopyOf(Form->Surface());
        // A move with no button after the drop must leave the surface as it is.
        MoveTo(*Form, {500, 400}, Qt::NoButton);
        EXPECT_TRUE(SameSurface(Form->Surface(), afterDrop));
    }
}

TEST_F(DragTest, WithoutGapsThePressRingsThePieceUntilTheRelease) {
    for (const bool cellsShown : {true, false}) {
        SCOPED_TRACE(cellsShown ? "cells shown" : "cells hidden");
        Form->ChBoxShowCells->setChecked(cellsShown);
        // The gap is 1 pixel while cells are shown and 0 while they are hidden.
        ASSERT_EQ(Form->View().Gap(), cellsShown ? 1 : 0);
        ArrangeForDrag(*Form);
        const TFastDIB before = CopyOf(Form->Surface());
        const TArrangement arrangement = ShownArrangement(*Form);
        const TRect cell = Form->View().CellRect(Cell(2, 1), Form->View().Gap(), true);
        const TPoint centre = RectCenter(cell);

        PressOn(*Form, {centre.X, centre.Y});
        ASSERT_NE(Form->View().DragPiece(), nullptr);
        if (cellsShown) {
            EXPECT_TRUE(SameSurface(Form->Surface(), before));
        } else {
            // A one-pixel ring just inside the cell, and nothing red elsewhere.
            EXPECT_EQ(RedPixels(Form->Surface(), cell), 4 * 50 - 4);
            EXPECT_EQ(Form->Surface().Pixel(cell.Left, cell.Top), clRed);
            EXPECT_EQ(Form->Surface().Pixel(cell.Right - 1, cell.Bottom - 1), clRed);
            EXPECT_NE(Form->Surface().Pixel(cell.Left + 1, cell.Top + 1), clRed);
            // The rectangle spans the whole board area, so any red outside the ring would raise
            // the count.
            EXPECT_EQ(RedPixels(Form->Surface(), {0, 0, 813, 613}), 4 * 50 - 4);
        }

        ReleaseAt(*Form, {centre.X, centre.Y});
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_TRUE(SameSurface(Form->Surface(), before)) << "the release repaints the ring away";
        EXPECT_EQ(ShownArrangement(*Form), arrangement);
        EXPECT_EQ(Form->GgPercent->Progress(), 91);
    }
}

TEST_F(DragTest, TheRightButtonDuringADragChangesNothing) {
    const TArrangement before = ShownArrangement(*Form);
    PressOn(*Form, {230, 170});
    MoveTo(*Form, {400, 300});
    const TFastDIB carrying = CopyOf(Form->Surface());

    // A right press and release in the middle of a left drag are ignored: the image, surface,
    // model and gauge must not change.
    PressOn(*Form, {500, 400}, Qt::RightButton);
    ReleaseAt(*Form, {500, 400}, Qt::RightButton);
    EXPECT_EQ(Form->View().DragPiece(), &Form->Board().Piece(3, 3));
    EXPECT_EQ(Form->View().DragX(), 373);
    EXPECT_EQ(Form->View().DragY(), 284);
    EXPECT_TRUE(SameSurface(Form->Surface(), carrying));
    EXPECT_EQ(ModelArrangement(Form->Board()), before);
    EXPECT_EQ(Form->GgPercent->Progress(), 91);

    // The drag goes on: the image follows, and the left release drops it on cell (4, 3), under
    // the image's centre (418, 329).
    MoveTo(*Form, {420, 320});
    // The image follows the grab offset: 420 - 27 = 393 and 320 - 16 = 304.
    EXPECT_EQ(Form->View().DragX(), 393);
    EXPECT_EQ(Form->View().DragY(), 304);
    ReleaseAt(*Form, {420, 320});
    const TArrangement expected = Exchanged(before, kRows, Cell(0, 0), Cell(4, 3));
    EXPECT_EQ(ShownArrangement(*Form), expected);
    EXPECT_EQ(ModelArrangement(Form->Board()), expected);
    // After the swap with (4, 3), 43 of 48 pieces are at home, which is 89 %.
    EXPECT_EQ(Form->GgPercent->Progress(), 89);
}

// The same drag as the window system delivers it: pressed on the board area, carried out of the
// window, let go there. The board area keeps the mouse until the release.
TEST_F(DragTest, TheBoardAreaKeepsTheMouseOutsideTheWindow) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QWindow* window = Form->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint origin = Form->ImgMain->mapTo(Form.get(), QPoint(0, 0));
    // The board area sits at (8, 8) in the window, so window points are board-area points plus
    // that origin.
    ASSERT_EQ(origin, QPoint(8, 8));
    const TArrangement before = ShownArrangement(*Form);

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, origin + QPoint(230, 170));
    ASSERT_EQ(Form->View().DragPiece(), &Form->Board().Piece(3, 3));
    // Over the menu panel, then beyond the window's bottom-right corner.
    QTest::mouseMove(window, QPoint(900, 300));
    // Window x 900 is 892 in the board area; 892 - 27 lies past the right clamp at 560, while y =
    // 300 - 8 - 16 = 276 stays inside the board.
    EXPECT_EQ(Form->View().DragX(), 560);
    EXPECT_EQ(Form->View().DragY(), 300 - 8 - 16);
    QTest::mouseMove(window, QPoint(1200, 800));
    EXPECT_EQ(Form->View().DragX(), 560);
    EXPECT_EQ(Form->View().DragY(), 409);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(1200, 800));

    EXPECT_EQ(Form->View().DragPiece(), nullptr);
    // The clamped image's centre (585, 434) falls in column (585 - 203) / 51 = 7 and row (434 -
    // 154) / 51 = 5.
    const TArrangement expected = Exchanged(before, kRows, Cell(0, 0), Cell(7, 5));
    EXPECT_EQ(ModelArrangement(Form->Board()), expected);
    EXPECT_EQ(ShownArrangement(*Form), expected);
    EXPECT_EQ(Form->GgPercent->Progress(), 89);
}

struct TNoDragCase {
    const char* Name;
    QPoint Press;
    Qt::MouseButton Button;
    std::function<void(TMainForm&)> Before;
};

// Each point lies just outside the board rectangle 203..610 by 154..459, or the press uses the
// wrong button. The last case restores every piece, so UpdateProgress shows the win box first.
TEST_F(DragTest, NoDragStarts) {
    const TNoDragCase cases[] = {
        {"right button on a piece", {230, 170}, Qt::RightButton, {}},
        {"left of the board", {202, 170}, Qt::LeftButton, {}},
        {"above the board", {230, 153}, Qt::LeftButton, {}},
        {"right of the gap line beside the board", {611, 170}, Qt::LeftButton, {}},
        {"below the gap line under the board", {230, 460}, Qt::LeftButton, {}},
        {"the area's corner", {3, 3}, Qt::LeftButton, {}},
        {"the picture is complete",
         {230, 170},
         Qt::LeftButton,
         [this](TMainForm& form) {
             Arrange(form);
             form.UpdateProgress();
             ASSERT_EQ(Dialogs.Messages.size(), 1u);
         }},
    };
    for (const TNoDragCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new form, so a win or drag from an earlier case cannot carry over.
        auto form = MakeForm();
        ArrangeForDrag(*form);
        if (c.Before)
            c.Before(*form);
        // The counts are taken after Before, so the setup's win box is not blamed on the press.
        const size_t messages = Dialogs.Messages.size();
        const TFastDIB before = CopyOf(form->Surface());
        const TArrangement arrangement = ModelArrangement(form->Board());
        const int percent = form->GgPercent->Progress();

        PressOn(*form, c.Press, c.Button);
        EXPECT_EQ(form->View().DragPiece(), nullptr);
        // The move and release use the same button as the press, so a right-button drag is checked
        // from start to end.
        MoveTo(*form, {400, 300}, c.Button);
        ReleaseAt(*form, {400, 300}, c.Button);
        EXPECT_TRUE(SameSurface(form->Surface(), before));
        EXPECT_EQ(ModelArrangement(form->Board()), arrangement);
        EXPECT_EQ(form->GgPercent->Progress(), percent);
        EXPECT_EQ(Dialogs.Messages.size(), messages);
    }
}

} // namespace
