// OK and Cancel of the new-game dialog, as the main window sees them.

#include "NewGameFixture.h"

namespace {

// --- OK and Cancel, as the main window sees them ---

class NewGameFlowTest : public ::testing::Test {
  protected:
    // Two pictures are listed, cells first and strip second, and the window is built on the logged
    // generator and shown.
    NewGameFlowTest()
        : Cells(Dir.Write("cells.bmp", EncodeBmp(CellPicture(8, 6, 50, 50)))),
          Strip(Dir.Write("strip.bmp", EncodeBmp(CellPicture(10, 2, 40, 40)))),
          Library({Cells, Strip}) {
        // The first scripted draw chooses the picture of the first game, and 0 falls on cells.
        Random.Script = {0};
        Form = std::make_unique<TMainForm>(TestServices(Dialogs, &Library, &Random));
        Form->show();
    }

    TTempDir Dir;
    std::string Cells;
    std::string Strip;
    TTestLibrary Library;
    TRecordingDialogs Dialogs;
    TLoggedRandom Random;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(NewGameFlowTest, OkStartsTheChosenGame) {
    ASSERT_EQ(Form->PictureFile(), Cells);
    // The running game has settings of its own; the dialog starts from the defaults anyway.
    Form->StartGame(Cells, 70, 3, 4);
    // This draw is the dialog's random choice of row, so the list opens on cells.
    Random.Script = {0};
    int openings = 0;
    Dialogs.OnModal = [&](QDialog& d) {
        ++openings;
        auto& dialog = dynamic_cast<TNewGameForm&>(d);
        dialog.show();
        EXPECT_EQ(dialog.TrBarPercent->value(), 30);
        EXPECT_EQ(dialog.TrBarColCount->value(), 8);
        EXPECT_EQ(dialog.TrBarRowCount->value(), 6);
        EXPECT_EQ(dialog.PnlPercent->Caption(), QStringLiteral("Собрано 30 %"));
        EXPECT_EQ(dialog.PnlColCount->Caption(), QStringLiteral("8"));
        EXPECT_EQ(dialog.PnlRowCount->Caption(), QStringLiteral("6"));
        EXPECT_EQ(dialog.LstBoxFiles->currentRow(), 0);
        // Down moves to strip, Right twice takes columns from 8 to 10, Left four times takes rows
        // from 6 to 2, and Left thirty times takes the percent from 30 to 0.
        PressOn(dialog.LstBoxFiles, Qt::Key_Down);
        PressOn(dialog.TrBarColCount, Qt::Key_Right, 2);
        PressOn(dialog.TrBarRowCount, Qt::Key_Left, 4);
        PressOn(dialog.TrBarPercent, Qt::Key_Left, 30);
        EXPECT_EQ(dialog.PnlPercent->Caption(), QStringLiteral("Собрано 0 %"));
        EXPECT_TRUE(dialog.BtnNewGame->isEnabled());
        Click(dialog.BtnNewGame);
        return ClosingResult(dialog);
    };
    Click(Form->BtnNGameFrm);
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(Dialogs.Messages.empty());
    // The full path of the chosen row, not the name the list shows.
    EXPECT_EQ(Form->PictureFile(), Strip);
    const TBoard& board = Form->Board();
    ASSERT_EQ(board.ColCount(), 10);
    ASSERT_EQ(board.RowCount(), 2);
    // At 0 percent no piece may stand on its home cell.
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_NE(board.Piece(c, r).Cell(), board.Piece(c, r).HomeCell()) << c << ", " << r;
    EXPECT_EQ(Form->GgPercent->Progress(), 0);
    EXPECT_TRUE(Form->InPlay());
    EXPECT_EQ(ShownArrangement(*Form), ModelArrangement(board));
}

// After "Начать новую игру" the window is drawn again without the dialog before the picture is
// read: a paint of the window comes between the dialog's close and the new game's shuffle, which
// follows the read.
TEST_F(NewGameFlowTest, TheClosedDialogIsGoneBeforeThePictureIsRead) {
    // Paints reach the recorder only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    TNewGameForm* shown = nullptr;
    Dialogs.OnModal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TNewGameForm&>(d);
        dialog.show();
        shown = &dialog;
        // The start button waits for the chosen picture's preview.
        WaitForPreviews();
        Click(dialog.BtnNewGame);
        // Marks the close in the same log as paints and draws, so their order can be compared.
        Random.Log.push_back("closed");
        return ClosingResult(dialog);
    };
    // Each paint of the window is logged, noting whether the dialog was still visible over it.
    TEventRecorder recorder(Form.get(), [&](QEvent* e) {
        if (e->type() == QEvent::Paint)
            Random.Log.push_back(shown && shown->isVisible() ? "paint under the dialog" : "paint");
    });
    // Row 1 is strip.
    Random.Script = {1};
    Click(Form->BtnNGameFrm);
    ASSERT_EQ(Form->PictureFile(), Strip);
    const auto closed = std::find(Random.Log.begin(), Random.Log.end(), "closed");
    ASSERT_NE(closed, Random.Log.end());
    // The first draw after the close is taken as the new game's shuffle. rfind at position 0 tests
    // for the prefix.
    const auto shuffle = std::find_if(closed, Random.Log.end(), [](const std::string& entry) {
        return entry.rfind("draw of", 0) == 0;
    });
    ASSERT_NE(shuffle, Random.Log.end());
    EXPECT_NE(std::find(closed, shuffle, "paint"), shuffle)
        << "the window was not drawn between the close and the read";
    // No paint between the close and the shuffle may happen while the dialog still shows.
    EXPECT_EQ(std::find(closed, shuffle, "paint under the dialog"), shuffle);
}

TEST_F(NewGameFlowTest, CancelAndTheCloseBoxLeaveTheRunningGame) {
    // The picture the open-picture dialog answers with.
    const std::string added = Dir.Write("new.bmp", EncodeBmp(CellPicture(4, 3, 20, 20)));
    const struct {
        const char* Name;
        std::function<void(TNewGameForm&)> Close;
    } closings[] = {
        {"Отмена", [](TNewGameForm& d) { Click(d.BtnCancel); }},
        {"the close box", [](TNewGameForm& d) { d.close(); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.Name);
        // A fresh library and window for each closing, so every pass starts from the same two
        // rows.
        TTestLibrary library({Cells, Strip});
        Random.Script = {0};
        Form = std::make_unique<TMainForm>(TestServices(Dialogs, &library, &Random));
        Form->show();
        // A snapshot of the running game, to compare with after the dialog closes.
        const TArrangement arrangement = ModelArrangement(Form->Board());
        const TFastDIB surface = CopyOf(Form->Surface());
        const int progress = Form->GgPercent->Progress();

        int results = 0;
        const auto answerFiles = FileDialogAnswer(added, mrOk);
        Dialogs.OnModal = [&](QDialog& d) {
            // The add button opens the open-picture dialog through the same modal hook, and it is
            // answered with OK on the added file.
            if (dynamic_cast<TOpenPictureDialog*>(&d))
                return answerFiles(d);
            auto& dialog = dynamic_cast<TNewGameForm&>(d);
            dialog.show();
            PressOn(dialog.LstBoxFiles, Qt::Key_Down);
            PressOn(dialog.TrBarColCount, Qt::Key_Right, 2);
            PressOn(dialog.TrBarPercent, Qt::Key_Left, 5);
            Click(dialog.BtnAddNewFName);
            // The added picture, listed as new, sorts between cells and strip and becomes the
            // current row.
            EXPECT_EQ(dialog.LstBoxFiles->currentRow(), 1);
            closing.Close(dialog);
            ++results;
            return ClosingResult(dialog);
        };
        Click(Form->BtnNGameFrm);
        ASSERT_EQ(results, 1);
        EXPECT_EQ(Form->PictureFile(), Cells);
        EXPECT_EQ(Form->Board().ColCount(), 8);
        EXPECT_EQ(Form->Board().RowCount(), 6);
        EXPECT_EQ(ModelArrangement(Form->Board()), arrangement);
        EXPECT_TRUE(SameSurface(Form->Surface(), surface));
        EXPECT_EQ(Form->GgPercent->Progress(), progress);
        EXPECT_TRUE(Form->InPlay());
        EXPECT_TRUE(Dialogs.Messages.empty());

        // The added picture is listed at the next opening.
        QStringList rows;
        Dialogs.OnModal = [&](QDialog& d) {
            rows = Rows(dynamic_cast<TNewGameForm&>(d).LstBoxFiles);
            return mrCancel;
        };
        Click(Form->BtnNGameFrm);
        // Rows show file names without their directory or extension, in sorted order.
        EXPECT_EQ(rows, (QStringList{"cells", "new", "strip"}));
        // The window goes before the library it was given.
        Form.reset();
    }
}

} // namespace
