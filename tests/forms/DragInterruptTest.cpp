// A piece carried with the mouse while the keyboard changes the board or opens a window: the
// drag ends without a swap, the board shows the model as it stands, and the game goes on.

#include "MainFormFixture.h"
#include "NewGameFixture.h"
#include "support/Cells.h"

#include "forms/HelpFrm.h"
#include "forms/NewGameFrm.h"
#include "forms/widgets/Gauge.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <string>

namespace {

constexpr int kRows = 6;

class DragInterruptTest : public TMainFormTest {
  protected:
    void SetUp() override {
        Form = MakeForm();
        ASSERT_NO_FATAL_FAILURE(ShowActive(*Form));
        // (0, 0) and (3, 3) exchanged: 46 of 48 pieces at home.
        Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
        Form->UpdateProgress();
    }

    // Picks up the piece in cell (0, 0) and carries it over cell (3, 3).
    void CarryAPiece() {
        PressOn(*Form, {230, 170});
        MoveTo(*Form, {400, 300});
        ASSERT_NE(Form->View().DragPiece(), nullptr);
    }

    // The drag is over, and the surface is exactly a painting of the model: no carried image,
    // no white cell, no ring left by the press.
    void ExpectNoDragAndBoardAsModel() {
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        TFastDIB painted;
        Form->View().PaintBoard(painted, Form->ChBoxShowIncrCells->isChecked());
        EXPECT_TRUE(SameSurface(Form->Surface(), painted)) << "the board shows a stale patch";
        // The cell picture's colours name the pieces of its own grid.
        if (Form->Board().ColCount() == 8 && Form->Board().RowCount() == kRows) {
            EXPECT_EQ(ShownArrangement(*Form), ModelArrangement(Form->Board()));
        }
    }

    // What the pointer does after the interruption: a hover, then the release of the button.
    // Neither carries, draws or swaps anything.
    void HoverAndRelease() {
        const TArrangement model = ModelArrangement(Form->Board());
        const TFastDIB before = CopyOf(Form->Surface());
        MoveTo(*Form, {500, 400}, Qt::NoButton);
        MoveTo(*Form, {300, 200}, Qt::LeftButton);
        ReleaseAt(*Form, {300, 200});
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_EQ(ModelArrangement(Form->Board()), model) << "a piece was swapped";
        EXPECT_TRUE(SameSurface(Form->Surface(), before)) << "the pointer drew on the board";
    }

    std::unique_ptr<TMainForm> Form;
};

TEST_F(DragInterruptTest, F1DuringADragEndsItAndTheNextGameOfAnotherSizeStartsCleanly) {
    const TArrangement model = ModelArrangement(Form->Board());
    CarryAPiece();
    int helps = 0;
    Dialogs.OnModal = [&](QDialog& d) {
        helps += dynamic_cast<THelpForm*>(&d) != nullptr;
        return mrCancel;
    };
    QTest::keyClick(Form->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(helps, 1);
    ExpectNoDragAndBoardAsModel();
    EXPECT_EQ(ModelArrangement(Form->Board()), model);
    HoverAndRelease();

    Form->StartGame(Picture, 30, 5, 4);
    EXPECT_EQ(Form->Board().ColCount(), 5);
    ExpectNoDragAndBoardAsModel();
    // The new game plays: a drop swaps two of its pieces.
    const TRect first = Form->View().CellRect(Cell(0, 0), 1, true);
    const TRect second = Form->View().CellRect(Cell(2, 1), 1, true);
    const TArrangement before = ModelArrangement(Form->Board());
    PressOn(*Form, {first.Left + 5, first.Top + 5});
    MoveTo(*Form, {second.Left + 5, second.Top + 5});
    ReleaseAt(*Form, {second.Left + 5, second.Top + 5});
    EXPECT_EQ(ModelArrangement(Form->Board()), Exchanged(before, 4, Cell(0, 0), Cell(2, 1)));
    ExpectNoDragAndBoardAsModel();
}

TEST_F(DragInterruptTest, ANewGameFromTheKeyboardDuringADragEndsIt) {
    CarryAPiece();
    Dialogs.OnModal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TNewGameForm&>(d);
        dialog.show();
        PressOn(dialog.TrBarColCount, Qt::Key_Left, 4);
        PressOn(dialog.TrBarRowCount, Qt::Key_Left, 3);
        PressOn(dialog.BtnNewGame, Qt::Key_Space);
        return ClosingResult(dialog);
    };
    PressOn(Form->BtnNGameFrm, Qt::Key_Space);
    ASSERT_EQ(Form->Board().ColCount(), 4);
    ASSERT_EQ(Form->Board().RowCount(), 3);
    ExpectNoDragAndBoardAsModel();
    HoverAndRelease();
    EXPECT_TRUE(Form->InPlay());
}

TEST_F(DragInterruptTest, AStepOrTheRedMarksDuringADragEndTheDragAndShowTheBoardAsItStands) {
    struct TCase {
        const char* Name;
        std::function<void(TMainForm&)> Change;
    };
    const TCase cases[] = {
        {"Space on a step button", [](TMainForm& f) { PressOn(f.BtnStepRight, Qt::Key_Space); }},
        {"Return on a step button", [](TMainForm& f) { PressOn(f.BtnStepDown, Qt::Key_Return); }},
        {"the red marks switched on", [](TMainForm& f) { f.ChBoxShowIncrCells->click(); }},
        {"the cells' gaps switched off", [](TMainForm& f) { f.ChBoxShowCells->click(); }},
        {"the small window", [](TMainForm& f) { f.SBtnSmallWnd->click(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form = MakeForm();
        ASSERT_NO_FATAL_FAILURE(ShowActive(*Form));
        Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
        Form->UpdateProgress();
        CarryAPiece();
        const TArrangement model = ModelArrangement(Form->Board());
        c.Change(*Form);
        ExpectNoDragAndBoardAsModel();
        // Only the change itself moved pieces: the carried one went nowhere of its own.
        if (std::string(c.Name).find("step") == std::string::npos) {
            EXPECT_EQ(ModelArrangement(Form->Board()), model);
        }
        HoverAndRelease();
        EXPECT_TRUE(Form->InPlay());
    }
}

TEST_F(DragInterruptTest, AStepThatCompletesThePictureDuringADragEndsTheDragBeforeTheWin) {
    // The whole picture one cell right of home: a step left completes it.
    Form->Board().Build(8, kRows);
    Form->Board().ShiftPieces(1, 0);
    Form->DrawBoard();
    Form->UpdateProgress();
    CarryAPiece();
    bool carriedAtTheWin = true;
    Dialogs.OnMessage = [&](const TShownMessage&) {
        carriedAtTheWin = Form->View().DragPiece() != nullptr;
    };
    PressOn(Form->BtnStepLeft, Qt::Key_Space);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Картинка собрана!"));
    EXPECT_FALSE(carriedAtTheWin);
    EXPECT_FALSE(Form->InPlay());
    EXPECT_FALSE(Form->TmrGameTime->isActive());
    EXPECT_EQ(Form->GgPercent->Progress(), 100);
    ExpectNoDragAndBoardAsModel();
    EXPECT_EQ(ShownArrangement(*Form), AssembledArrangement(8, kRows));
    HoverAndRelease();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

TEST_F(DragInterruptTest, AMoveWithTheLeftButtonUpEndsTheDragWithoutASwap) {
    // The release went to another program; the piece goes back to its own cell, with its red
    // mark where the board shows marks.
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "marks shown" : "no marks");
        Form->ChBoxShowIncrCells->setChecked(marks);
        const TArrangement model = ModelArrangement(Form->Board());
        CarryAPiece();
        MoveTo(*Form, {450, 320}, Qt::NoButton);
        ExpectNoDragAndBoardAsModel();
        EXPECT_EQ(ModelArrangement(Form->Board()), model);
        EXPECT_EQ(RedPixels(Form->Surface(), Form->View().CellRect(Cell(0, 0), 1, true)) > 0,
                  marks);
        HoverAndRelease();
    }
}

TEST_F(DragInterruptTest, APressOfTheLeftButtonWhileAPieceIsCarriedStartsAfresh) {
    // The release of the first drag never came (it went to another program).
    CarryAPiece();
    const TArrangement model = ModelArrangement(Form->Board());
    const TRect cell = Form->View().CellRect(Cell(5, 2), 1, true);
    PressOn(*Form, {cell.Left + 10, cell.Top + 10});
    ASSERT_NE(Form->View().DragPiece(), nullptr);
    EXPECT_EQ(Form->View().DragPiece()->Cell(), Cell(5, 2));
    // The first drag left nothing behind: no image where it was carried, no white cell.
    TFastDIB painted;
    Form->View().PaintBoard(painted, false);
    EXPECT_TRUE(SameSurface(Form->Surface(), painted));
    ReleaseAt(*Form, {cell.Left + 10, cell.Top + 10});
    EXPECT_EQ(ModelArrangement(Form->Board()), model);
    ExpectNoDragAndBoardAsModel();
}

} // namespace
