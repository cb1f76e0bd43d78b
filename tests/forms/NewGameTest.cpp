// The new-game dialog: its state when it opens, the list and the preview of the chosen picture, and
// adding picture files.

#include "NewGameFixture.h"

#include "pictures/Preview.h"
#include "support/Rasters.h"

namespace {

TEST_F(NewGameDialogTest, OpensAt30_8_6WithTheDrawnRowPreviewed) {
    for (int row : {kAB, kFit, kSmall, kTall}) {
        SCOPED_TRACE(row);
        Random.Log.clear();
        const auto form = Open(uint32_t(row));
        // The generator is re-seeded, then asked for one of the seven rows.
        EXPECT_EQ(Random.Log, (std::vector<std::string>{"seed", "draw of 7"}));
        ExpectPanels(*form, "Собрано 30 %", "8", "6");
        EXPECT_EQ(form->TrBarPercent->value(), 30);
        EXPECT_EQ(form->TrBarColCount->value(), 8);
        EXPECT_EQ(form->TrBarRowCount->value(), 6);
        EXPECT_EQ(form->LstBoxFiles->currentRow(), row);
        ASSERT_EQ(form->LstBoxFiles->selectedItems().size(), 1);
        EXPECT_EQ(form->LstBoxFiles->row(form->LstBoxFiles->selectedItems()[0]), row);
        EXPECT_TRUE(ShowsRow(*form, row));
        EXPECT_TRUE(form->BtnNewGame->isEnabled());
        EXPECT_TRUE(Dialogs.Messages.empty());
        EXPECT_TRUE(form->SelectedFile().empty());
    }
}

TEST_F(NewGameDialogTest, ADrawnRowThatFailsIsReportedAndTheDialogOpensWithoutStart) {
    for (int row : {kBroken, kGone, kThin}) {
        SCOPED_TRACE(row);
        const auto form = Open(uint32_t(row));
        ExpectOneErrorBox(ErrorOf(row));
        EXPECT_FALSE(form->BtnNewGame->isEnabled());
        EXPECT_EQ(form->LstBoxFiles->currentRow(), row);
        EXPECT_TRUE(Blank(form->PreviewSurface()));
        ExpectPanels(*form, "Собрано 30 %", "8", "6");
    }
}

// The drawn row's preview is read on the worker like every later one: while its read is held the
// dialog is on the screen and answers the player, the wait cursor over the preview alone and the
// start button disabled; the preview, or the error box, comes when the read ends.
TEST_F(NewGameDialogTest, TheDialogIsOnTheScreenWhileTheDrawnRowIsRead) {
    for (int row = kAB; row <= kThin; ++row) {
        SCOPED_TRACE(row);
        const bool loads = ErrorOf(row).isEmpty();
        TReadGate gate;
        const auto form = Opening(uint32_t(row), nullptr, gate.Reader());
        // Made while its picture is still read.
        ASSERT_TRUE(gate.WaitUntilHeld());
        EXPECT_EQ(gate.TimedOut(), 0) << "the dialog waited for its picture";
        EXPECT_EQ(form->LstBoxFiles->currentRow(), row);
        EXPECT_TRUE(form->PreviewPending());
        EXPECT_FALSE(form->BtnNewGame->isEnabled());
        EXPECT_TRUE(Blank(form->PreviewSurface()));
        ExpectPanels(*form, "Собрано 30 %", "8", "6");
        EXPECT_TRUE(WaitCursorOverThePreviewOnly(*form));

        int paints = 0;
        TEventRecorder recorder(form.get(),
                                [&](QEvent* e) { paints += e->type() == QEvent::Paint; });
        ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 5000)) << "not painted";
        form->TrBarColCount->setFocus();
        QTest::keyClick(form->TrBarColCount, Qt::Key_Right);
        EXPECT_EQ(form->PnlColCount->Caption(), QStringLiteral("9"));
        EXPECT_EQ(gate.Held(), 1) << "the read was not held meanwhile";
        EXPECT_TRUE(Dialogs.Messages.empty());
        EXPECT_FALSE(form->BtnNewGame->isEnabled());

        std::vector<bool> arrowAtBox;
        Dialogs.OnMessage = [&](const TShownMessage&) {
            arrowAtBox.push_back(bool(NoWaitCursor(*form)));
        };
        gate.Release();
        WaitForPreviews();
        Dialogs.OnMessage = nullptr;
        EXPECT_FALSE(form->PreviewPending());
        EXPECT_EQ(form->BtnNewGame->isEnabled(), loads);
        if (loads) {
            EXPECT_TRUE(ShowsRow(*form, row));
            EXPECT_TRUE(Dialogs.Messages.empty());
        } else {
            ExpectOneErrorBox(ErrorOf(row));
            EXPECT_EQ(arrowAtBox, std::vector<bool>{true}) << "the box inherits the wait cursor";
            EXPECT_TRUE(Blank(form->PreviewSurface()));
        }
        EXPECT_TRUE(NoWaitCursor(*form));
        EXPECT_EQ(form->TrBarColCount->value(), 9);
    }
}

// The drawn row's preview is the one the same read on the GUI thread makes: the file at full
// size at a ratio of 1, fitted to the preview's area and centred on the button face.
TEST_F(NewGameDialogTest, TheDrawnRowsPreviewIsTheOneADirectReadMakes) {
    TJpegWriteOptions progressive;
    progressive.Progressive = true;
    const std::string photo =
        Dir.Write("photo.jpg", EncodeJpeg(DetailPicture(1600, 1200), progressive));
    TTestLibrary library({photo});
    const auto form = Open(0, &library);
    ASSERT_TRUE(form->BtnNewGame->isEnabled());
    const TDeviceArea area = form->ImgPreview->ShownArea();
    TFastDIB preview, expected;
    ReadPreview(photo, area, preview);
    DrawPreviewSurface(expected, area, preview, clBtnFace);
    EXPECT_TRUE(SameSurface(form->PreviewSurface(), expected));
}

// A dialog closed or freed before its drawn row's read ends shows nothing of that read: no
// preview, no error box, no start button; the wait cursor goes with the close.
TEST_F(NewGameDialogTest, ADialogClosedBeforeTheDrawnRowIsReadShowsNothingOfIt) {
    const struct {
        const char* Name;
        std::function<void(std::unique_ptr<TNewGameForm>&)> Close;
    } closings[] = {
        {"Отмена", [](auto& form) { QTest::mouseClick(form->BtnCancel, Qt::LeftButton); }},
        {"the close box", [](auto& form) { form->close(); }},
        {"the dialog freed", [](auto& form) { form.reset(); }},
    };
    for (const auto& closing : closings)
        for (int row : {kSmall, kBroken}) {
            SCOPED_TRACE(std::string(closing.Name) + ", row " + std::to_string(row));
            TReadGate gate;
            auto form = Opening(uint32_t(row), nullptr, gate.Reader());
            ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
            ASSERT_TRUE(gate.WaitUntilHeld());
            closing.Close(form);
            if (form) {
                EXPECT_FALSE(form->isVisible());
                EXPECT_TRUE(NoWaitCursor(*form));
            }
            gate.Release();
            WaitForPreviews();
            EXPECT_TRUE(Dialogs.Messages.empty());
            Dialogs.Messages.clear();
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            if (form) {
                EXPECT_TRUE(Blank(form->PreviewSurface()));
                EXPECT_FALSE(form->BtnNewGame->isEnabled());
                EXPECT_FALSE(form->PreviewPending());
            }
        }
}

TEST_F(NewGameDialogTest, TheListShowsDisplayNamesInLibraryOrder) {
    const auto form = Open(kSmall);
    EXPECT_EQ(Rows(form->LstBoxFiles),
              (QStringList{"a.b", "broken", "fit", "gone", "small", "tall", "thin"}));

    // Row i stands for entry i even where the names alone would sort otherwise.
    TTestLibrary other({Dir.Write("y/zeta.bmp", EncodeBmp(FitPicture)),
                        Dir.Write("z/alpha.bmp", EncodeBmp(SmallPicture))});
    const auto second = Open(0, &other);
    EXPECT_EQ(Rows(second->LstBoxFiles), (QStringList{"zeta", "alpha"}));
    EXPECT_TRUE(ShowsAt(second->PreviewSurface(), FitPicture, 0, 5));
}

TEST_F(NewGameDialogTest, EveryRowChosenByThePlayerIsPreviewed) {
    const auto form = Open(kAB);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    ASSERT_TRUE(ShowsRow(*form, kAB));
    struct TStep {
        Qt::Key Key;    // pressed in the list, or
        int ClickedRow; // clicked with the mouse
        int Row;
        bool Loads; // previewed and startable; otherwise the error box and the last preview
    };
    const TStep steps[] = {
        {Qt::Key_Down, -1, kBroken, false},     {Qt::Key_Down, -1, kFit, true},
        {Qt::Key_Down, -1, kGone, false},       {Qt::Key_Down, -1, kSmall, true},
        {Qt::Key_Down, -1, kTall, true},        {Qt::Key_Down, -1, kThin, false},
        {Qt::Key_Up, -1, kTall, true},          {Qt::Key_Home, -1, kAB, true},
        {Qt::Key_End, -1, kThin, false},        {Qt::Key_unknown, kSmall, kSmall, true},
        {Qt::Key_unknown, kGone, kGone, false},
    };
    int lastGood = kAB;
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Row);
        if (s.ClickedRow >= 0) {
            QListWidget* list = form->LstBoxFiles;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(s.ClickedRow)).center());
            WaitForPreviews();
        } else {
            PressOn(form->LstBoxFiles, s.Key);
        }
        EXPECT_EQ(form->LstBoxFiles->currentRow(), s.Row);
        EXPECT_EQ(form->BtnNewGame->isEnabled(), s.Loads);
        if (s.Loads) {
            EXPECT_TRUE(Dialogs.Messages.empty());
            lastGood = s.Row;
        } else {
            ExpectOneErrorBox(ErrorOf(s.Row));
        }
        EXPECT_TRUE(ShowsRow(*form, lastGood));
    }
}

// The list always keeps one selected row, the one the start button plays: no click or key of the
// player empties it.
TEST_F(NewGameDialogTest, TheListCannotBeEmptied) {
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    QListWidget* list = form->LstBoxFiles;
    const auto rowCentre = [list](int row) {
        return list->visualItemRect(list->item(row)).center();
    };
    // Seven rows of 13 pixels leave the lower part of the list empty.
    const QPoint belowTheRows(20, list->viewport()->height() - 5);
    ASSERT_FALSE(list->indexAt(belowTheRows).isValid());
    const struct {
        const char* Name;
        std::function<void()> Act;
        int Row; // selected afterwards
    } actions[] = {
        {"Ctrl+click on the selected row",
         [&] {
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               rowCentre(kSmall));
         },
         kSmall},
        {"Ctrl+Space", [&] { QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier); }, kSmall},
        {"Space", [&] { QTest::keyClick(list, Qt::Key_Space); }, kSmall},
        {"a click below the rows",
         [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, belowTheRows); },
         kSmall},
        {"Ctrl+click below the rows",
         [&] {
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, belowTheRows);
         },
         kSmall},
        {"Ctrl+click on another row",
         [&] {
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               rowCentre(kFit));
         },
         kFit},
        {"Ctrl+Down", [&] { QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier); }, kGone},
        {"Ctrl+Up", [&] { QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier); }, kFit},
        {"Ctrl+Space again", [&] { QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier); },
         kFit},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.Name);
        list->setFocus();
        a.Act();
        WaitForPreviews();
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->row(list->selectedItems()[0]), a.Row);
        EXPECT_EQ(list->currentRow(), a.Row);
        Dialogs.Messages.clear();
    }
    ASSERT_TRUE(form->BtnNewGame->isEnabled());
    Click(form->BtnNewGame);
    EXPECT_EQ(form->SelectedFile(), Dir / "fit.bmp");
}

// --- Adding a picture file ---

TEST_F(NewGameDialogTest, AddingAPictureFile) {
    const std::string added = Dir.Write("e.bmp", EncodeBmp(CellPicture(4, 3, 20, 20)));
    // Another file on this file system, the same name in the library's eyes.
    const std::string upper = Dir.Write("SMALL.BMP", EncodeBmp(CellPicture(1, 1, 30, 30)));
    const std::string png = Dir.Write("photo.png", EncodeBmp(SmallPicture));
    const QStringList before = {"a.b", "broken", "fit", "gone", "small", "tall", "thin"};
    const QStringList withAdded = {"a.b", "broken", "e", "fit", "gone", "small", "tall", "thin"};
    struct TCase {
        const char* Name;
        std::string Path;
        int Result;
        QStringList Rows;
        int Row;
        // The picture then shown at (x, y); none: the preview stays as it was.
        const TFastDIB* Shown;
        int X, Y;
        bool Warned;
        // The library entry of the selected row: of two names that differ in letter case only
        // the first one added is kept.
        std::string Entry;
    };
    const TFastDIB addedPicture = CellPicture(4, 3, 20, 20);
    const TCase cases[] = {
        {"a new file", added, mrOk, withAdded, 2, &addedPicture, 34, 25, false, added},
        {"a listed file in other letter case", upper, mrOk, before, kSmall, &SmallPicture, 24, 30,
         false, Dir / "small.bmp"},
        {"a file of another type", png, mrOk, before, kSmall, nullptr, 0, 0, true,
         Dir / "small.bmp"},
        {"a cancelled choice", added, mrCancel, before, kSmall, nullptr, 0, 0, false,
         Dir / "small.bmp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestLibrary library({Dir / "a.b.jpg", Dir / "broken.jpg", Dir / "fit.bmp",
                              Dir / "gone.bmp", Dir / "small.bmp", Dir / "tall.bmp",
                              Dir / "thin.bmp"});
        const auto form = Open(kSmall, &library);
        const TFastDIB preview = CopyOf(form->PreviewSurface());
        Dialogs.OnModal = FileDialogAnswer(c.Path, c.Result);
        Click(form->BtnAddNewFName);
        EXPECT_EQ(Rows(form->LstBoxFiles), c.Rows);
        EXPECT_EQ(library.Count(), int(c.Rows.size()));
        EXPECT_EQ(library[c.Row], c.Entry);
        EXPECT_EQ(form->LstBoxFiles->currentRow(), c.Row);
        EXPECT_TRUE(form->BtnNewGame->isEnabled());
        if (c.Shown)
            EXPECT_TRUE(ShowsAt(form->PreviewSurface(), *c.Shown, c.X, c.Y));
        else
            EXPECT_TRUE(SameSurface(form->PreviewSurface(), preview));
        if (c.Warned) {
            ASSERT_EQ(Dialogs.Messages.size(), 1u);
            EXPECT_EQ(Dialogs.Messages[0].Text,
                      QStringLiteral("Тип выбранного файла не соответствует указанному."));
            EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Внимание"));
            EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Warning);
        } else {
            EXPECT_TRUE(Dialogs.Messages.empty());
        }
        Dialogs.Messages.clear();
    }
}

TEST_F(NewGameDialogTest, AFileNamedLikeAJpegHoldingTextIsListedButCannotStart) {
    const std::string fake = Dir.Write("fake.jpg", std::string("plain text, no JPEG data"));
    const auto form = Open(kSmall);
    Dialogs.OnModal = FileDialogAnswer(fake, mrOk);
    Click(form->BtnAddNewFName);
    EXPECT_EQ(Rows(form->LstBoxFiles),
              (QStringList{"a.b", "broken", "fake", "fit", "gone", "small", "tall", "thin"}));
    EXPECT_EQ(form->LstBoxFiles->currentRow(), 2);
    ExpectOneErrorBox(QStringLiteral("JPEG error #52."));
    EXPECT_FALSE(form->BtnNewGame->isEnabled());
    EXPECT_TRUE(ShowsRow(*form, kSmall));

    // Choosing a good row enables the start again.
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    PressOn(form->LstBoxFiles, Qt::Key_Down);
    EXPECT_EQ(form->LstBoxFiles->currentRow(), 3);
    EXPECT_TRUE(form->BtnNewGame->isEnabled());
    EXPECT_TRUE(ShowsAt(form->PreviewSurface(), FitPicture, 0, 5));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(NewGameDialogTest, TheOpenPictureDialogOpensWithAnEmptyName) {
    const std::string added = Dir.Write("e.bmp", EncodeBmp(CellPicture(4, 3, 20, 20)));
    const auto form = Open(kSmall);
    Dialogs.OnModal = FileDialogAnswer(added, mrOk);
    Click(form->BtnAddNewFName);
    ASSERT_EQ(form->LstBoxFiles->currentRow(), 2);

    QString shownName = QStringLiteral("(not opened)");
    QString chosen = QStringLiteral("(not opened)");
    Dialogs.OnModal = [&](QDialog& d) {
        auto& files = dynamic_cast<TOpenPictureDialog&>(d);
        const auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shownName = edit ? edit->text() : QStringLiteral("(no name box)");
        chosen = files.FileName();
        return mrCancel;
    };
    Click(form->BtnAddNewFName);
    EXPECT_EQ(shownName, QString());
    EXPECT_EQ(chosen, QString());
}

// The rows' previews are read on a worker thread: while a big photo decodes, the list takes the
// player's keys and shows the new row selected; the photo's preview, asked for before, is then
// dropped, and only the error of the row still selected is reported.
TEST(NewGameWorker, TheListAnswersWhileABigPictureIsRead) {
    TTempDir dir;
    TJpegWriteOptions progressive;
    progressive.Progressive = true;
    const TFastDIB small = CellPicture(2, 1, 50, 50);
    TTestLibrary library({dir.Write("big.jpg", EncodeJpeg(DetailPicture(3264, 2448), progressive)),
                          dir.Write("small.bmp", EncodeBmp(small)), dir / "gone.bmp"});
    TRecordingDialogs dialogs;
    TLoggedRandom random;
    // Listed by name: big, gone, small.
    random.Script = {2};
    TNewGameForm form(TestServices(dialogs, &library, &random));
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    WaitForPreviews();
    ASSERT_TRUE(ShowsAt(form.PreviewSurface(), small, 24, 30));
    QListWidget* list = form.LstBoxFiles;
    list->setFocus();
    int paints = 0;
    TEventRecorder recorder(list->viewport(),
                            [&](QEvent* e) { paints += e->type() == QEvent::Paint; });
    const auto rowPixel = [list](const QImage& shot, int row) {
        const QRect r = list->visualItemRect(list->item(row));
        return shot.pixel(r.right() - 2, r.center().y());
    };

    QTest::keyClick(list, Qt::Key_Home);
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(form.PreviewPending());
    EXPECT_FALSE(form.BtnNewGame->isEnabled()) << "the start button waits for the preview";
    EXPECT_TRUE(WaitCursorOverThePreviewOnly(form));

    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 2);
    paints = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 5000)) << "the list did not repaint";
    // Some 300 ms of decoding on any machine against a repaint of a few: the photo is still read.
    EXPECT_GT(TPreviewLoader::Running(), 0);
    const QImage shot = list->viewport()->grab().toImage();
    EXPECT_NE(rowPixel(shot, 2), rowPixel(shot, 0)) << "the new row does not show selected";
    EXPECT_EQ(QColor(rowPixel(shot, 0)), list->palette().color(QPalette::Base));

    WaitForPreviews();
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(ShowsAt(form.PreviewSurface(), small, 24, 30)) << "the photo's stale preview shows";
    EXPECT_TRUE(form.BtnNewGame->isEnabled());
    EXPECT_TRUE(NoWaitCursor(form));

    // A file that is gone, left at once: its error is stale too.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Down);
    WaitForPreviews();
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(form.BtnNewGame->isEnabled());
    // Kept selected, it is reported.
    QTest::keyClick(list, Qt::Key_Up);
    WaitForPreviews();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Cannot open file %1.").arg(QString::fromStdString(dir / "gone.bmp")));
    EXPECT_FALSE(form.BtnNewGame->isEnabled());
    EXPECT_TRUE(ShowsAt(form.PreviewSurface(), small, 24, 30));
}

} // namespace
