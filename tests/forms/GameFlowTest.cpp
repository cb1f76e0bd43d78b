// The life of a game in the main window: the step buttons, the completion of the picture and
// what the completed game still allows, new games, the play time, and pictures that fail to load.

#include "MainFormFixture.h"
#include "support/Cells.h"

#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "game/GameTime.h"
#include "writers/PictureWriters.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kCols = 8;
constexpr int kRows = 6;
constexpr double kSecond = 1.0 / 86400.0;

// The arrangement with every piece moved by dCol, dRow, wrapping around the edges.
TArrangement Shifted(const TArrangement& a, int dCol, int dRow) {
    TArrangement moved(a.size());
    for (int c = 0; c < kCols; ++c)
        for (int r = 0; r < kRows; ++r) {
            const int nc = (c + dCol + kCols) % kCols, nr = (r + dRow + kRows) % kRows;
            moved[size_t(nc * kRows + nr)] = a[size_t(c * kRows + r)];
        }
    return moved;
}

// The assembled picture moved by dCol, dRow, repainted; the gauge is left as it was.
void ArrangeShifted(TMainForm& form, int8_t dCol, int8_t dRow) {
    form.Board().Build(kCols, kRows);
    form.Board().ShiftPieces(dCol, dRow);
    form.DrawBoard();
}

// Every white pixel of the rectangle.
int WhitePixels(const TFastDIB& dib, const TRect& r) {
    int count = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (dib.Pixel(x, y) == clWhite)
                ++count;
    return count;
}

// A click of the player. A check box's clickable part depends on the font of its text, so it
// is clicked through the button itself.
void Click(QAbstractButton* button) {
    if (qobject_cast<QCheckBox*>(button))
        button->click();
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<QWidget*> MoveControls(const TMainForm& form) {
    return {form.BtnStepUp, form.BtnStepRight, form.BtnStepDown, form.BtnStepLeft,
            form.ChBoxShowIncrCells};
}

std::vector<QAbstractButton*> ArrowButtons(const TMainForm& form) {
    return {form.BBtnUp, form.BBtnRight, form.BBtnDown, form.BBtnLeft};
}

void ExpectCompletionMessage(const TShownMessage& m) {
    EXPECT_EQ(m.Text, QStringLiteral("Картинка собрана!"));
    EXPECT_EQ(m.Caption, QStringLiteral("Quadrela"));
    EXPECT_EQ(m.Icon, TMsgIcon::Information);
}

using GameFlowTest = TMainFormTest;

TEST_F(GameFlowTest, EachStepButtonShiftsTheArrangementWithWrapAround) {
    struct TStep {
        const char* Name;
        QPushButton* TMainForm::*Button;
        int DCol, DRow;
    };
    const TStep steps[] = {{"up", &TMainForm::BtnStepUp, 0, -1},
                           {"right", &TMainForm::BtnStepRight, 1, 0},
                           {"down", &TMainForm::BtnStepDown, 0, 1},
                           {"left", &TMainForm::BtnStepLeft, -1, 0}};
    auto form = MakeForm();
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        // One step away from the assembled picture, with two pieces exchanged: after the step
        // 46 of 48 pieces are home.
        ArrangeShifted(*form, int8_t(-s.DCol), int8_t(-s.DRow));
        TBoard::SwapCells(*form->Board().PieceInCell(Cell(0, 0)),
                          *form->Board().PieceInCell(Cell(1, 1)));
        form->DrawBoard();
        form->UpdateProgress();
        const TArrangement before = ShownArrangement(*form);

        Click(form.get()->*s.Button);
        const TArrangement expected = Shifted(before, s.DCol, s.DRow);
        EXPECT_EQ(ModelArrangement(form->Board()), expected);
        EXPECT_EQ(ShownArrangement(*form), expected);
        EXPECT_EQ(form->GgPercent->Progress(), 95);
        EXPECT_TRUE(form->InPlay());
        EXPECT_TRUE(Dialogs.Messages.empty());
    }
}

// What the window shows while the completion message is up.
struct TAtMessage {
    TArrangement Shown;
    TRect BoardRect;
    int WhiteOnBoard = -1;
    int Percent = -1;
    bool TimerActive = true;
    bool InPlay = true;
    std::vector<bool> MoveControlsEnabled;
    bool ShowCells = true;
    TColor Marker = 0;
    QString PlayTime;
};

TEST_F(GameFlowTest, ThePictureCompletesByADropOrByAStep) {
    enum class TBy { Drop, Step };
    struct TCase {
        const char* Name;
        TBy By;
        bool CellsShown;
    };
    const TCase cases[] = {{"drop, cells shown", TBy::Drop, true},
                           {"step, cells shown", TBy::Step, true},
                           {"drop, cells hidden", TBy::Drop, false},
                           {"step, cells hidden", TBy::Step, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Messages.clear();
        auto form = MakeForm();
        if (!c.CellsShown)
            Click(form->ChBoxShowCells);
        ASSERT_EQ(form->ChBoxShowCells->isChecked(), c.CellsShown);
        // An hour of play that no tick has written yet: the completion leaves the time as the
        // last tick wrote it.
        form->SetStartTime(SteadyMilliseconds() - 3600 * 1000);
        const QString playTime = form->PnlGameTime->Caption();
        // A pixel beside the board that only a new layout paints over.
        const_cast<TFastDIB&>(form->Surface()).SetPixel(1, 1, clRed);

        TAtMessage at;
        Dialogs.OnMessage = [&](const TShownMessage&) {
            at.Shown = ShownArrangement(*form);
            at.BoardRect = form->View().BoardRect();
            at.WhiteOnBoard = WhitePixels(form->Surface(), at.BoardRect);
            at.Percent = form->GgPercent->Progress();
            at.TimerActive = form->TmrGameTime->isActive();
            at.InPlay = form->InPlay();
            for (QWidget* w : MoveControls(*form))
                at.MoveControlsEnabled.push_back(w->isEnabled());
            at.ShowCells = form->ChBoxShowCells->isChecked();
            at.Marker = form->Surface().Pixel(1, 1);
            at.PlayTime = form->PnlGameTime->Caption();
        };

        if (c.By == TBy::Drop) {
            Arrange(*form, {{Cell(0, 0), Cell(3, 3)}});
            const TBoardView& view = form->View();
            const TPoint from = RectCenter(view.CellRect(Cell(0, 0), view.Gap(), true));
            const TPoint to = RectCenter(view.CellRect(Cell(3, 3), view.Gap(), true));
            PressOn(*form, {from.X, from.Y});
            MoveTo(*form, {to.X, to.Y});
            ReleaseAt(*form, {to.X, to.Y});
        } else {
            ArrangeShifted(*form, 1, 0);
            Click(form->BtnStepLeft);
        }

        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        ExpectCompletionMessage(Dialogs.Messages[0]);
        // The board was laid out and painted before the message, without gaps.
        EXPECT_EQ(at.Shown, AssembledArrangement(kCols, kRows));
        EXPECT_EQ(at.BoardRect, (TRect{206, 156, 606, 456}));
        EXPECT_EQ(at.WhiteOnBoard, 0) << "a white line between cells";
        EXPECT_EQ(at.Percent, 100);
        EXPECT_FALSE(at.TimerActive);
        EXPECT_FALSE(at.InPlay);
        EXPECT_EQ(at.MoveControlsEnabled, std::vector<bool>(5, false));
        EXPECT_FALSE(at.ShowCells);
        EXPECT_EQ(at.PlayTime, playTime);
        // With the cells shown the uncheck lays the board out anew; hidden, it was laid out
        // without gaps already and nothing is laid out again.
        EXPECT_EQ(at.Marker, c.CellsShown ? clQdrWindow : clRed);

        // After the message the window stays so.
        EXPECT_EQ(form->View().BoardRect(), (TRect{206, 156, 606, 456}));
        EXPECT_FALSE(form->InPlay());
        EXPECT_EQ(form->PnlGameTime->Caption(), playTime);
        for (QAbstractButton* b : ArrowButtons(*form))
            EXPECT_TRUE(b->isEnabled());
        Dialogs.OnMessage = nullptr;
    }
}

TEST_F(GameFlowTest, TheArrowButtonsStillMoveTheCompletedPicture) {
    auto form = MakeForm();
    ArrangeShifted(*form, 1, 0);
    Click(form->BtnStepLeft);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const TArrangement assembled = AssembledArrangement(kCols, kRows);

    struct TArrow {
        const char* Name;
        QToolButton* TMainForm::*Away;
        QToolButton* TMainForm::*Back;
        int DCol, DRow;
    };
    const TArrow arrows[] = {{"up", &TMainForm::BBtnUp, &TMainForm::BBtnDown, 0, -1},
                             {"right", &TMainForm::BBtnRight, &TMainForm::BBtnLeft, 1, 0},
                             {"down", &TMainForm::BBtnDown, &TMainForm::BBtnUp, 0, 1},
                             {"left", &TMainForm::BBtnLeft, &TMainForm::BBtnRight, -1, 0}};
    for (const TArrow& a : arrows) {
        SCOPED_TRACE(a.Name);
        const size_t messages = Dialogs.Messages.size();
        Click(form.get()->*a.Away);
        const TArrangement moved = Shifted(assembled, a.DCol, a.DRow);
        EXPECT_EQ(ShownArrangement(*form), moved);
        EXPECT_EQ(form->GgPercent->Progress(), 0);
        EXPECT_EQ(Dialogs.Messages.size(), messages);

        // Dragging stays impossible.
        const TFastDIB before = CopyOf(form->Surface());
        PressOn(*form, {230, 170});
        EXPECT_EQ(form->View().DragPiece(), nullptr);
        MoveTo(*form, {400, 300});
        ReleaseAt(*form, {400, 300});
        EXPECT_TRUE(SameSurface(form->Surface(), before));
        EXPECT_EQ(ModelArrangement(form->Board()), moved);

        // Back to the assembled picture: the completion comes again, message included.
        Click(form.get()->*a.Back);
        EXPECT_EQ(ShownArrangement(*form), assembled);
        EXPECT_EQ(form->GgPercent->Progress(), 100);
        ASSERT_EQ(Dialogs.Messages.size(), messages + 1);
        ExpectCompletionMessage(Dialogs.Messages.back());
        EXPECT_FALSE(form->InPlay());
        EXPECT_FALSE(form->TmrGameTime->isActive());
        for (QWidget* w : MoveControls(*form))
            EXPECT_FALSE(w->isEnabled());
    }
}

TEST_F(GameFlowTest, ANewGameIsLaidOutWithGapsAndWithoutMarks) {
    // 200 x 200 cells: fitted with gaps straight away the picture becomes 802 x 601; fitted first
    // without gaps (809 x 606) and then with them, 802 x 600. Cells and board are 100 x 100 and
    // (3, 4, 810, 609) either way.
    const std::string big = Dir.Write("big.bmp", EncodeBmp(CellPicture(kCols, kRows, 200, 200)));
    struct TCase {
        const char* Name;
        bool CompleteFirst;
        int PictureHeight;
    };
    const TCase cases[] = {{"after a completed game", true, 600},
                           {"while a game is in play", false, 601}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Messages.clear();
        auto form = MakeForm();
        Click(form->ChBoxShowIncrCells);
        ASSERT_TRUE(form->ChBoxShowIncrCells->isChecked());
        if (c.CompleteFirst) {
            ArrangeShifted(*form, 1, 0);
            Click(form->BtnStepLeft);
            ASSERT_EQ(Dialogs.Messages.size(), 1u);
            ASSERT_FALSE(form->ChBoxShowCells->isChecked());
        }
        const size_t messages = Dialogs.Messages.size();
        // The panel shows an hour, which the new game sets back to nothing at once.
        form->SetStartTime(SteadyMilliseconds() - 3600200);
        form->TmrGameTimeTimer();
        ASSERT_EQ(form->PnlGameTime->Caption(), QStringLiteral("1:00:00"));

        form->StartGame(big, 30, 8, 6);
        EXPECT_EQ(Dialogs.Messages.size(), messages);
        EXPECT_EQ(form->PictureFile(), big);
        EXPECT_EQ(form->PictureDib().Width(), 802);
        EXPECT_EQ(form->PictureDib().Height(), c.PictureHeight);
        EXPECT_EQ(form->View().Gap(), 1);
        EXPECT_EQ(form->View().CellWidth(), 100);
        EXPECT_EQ(form->View().CellHeight(), 100);
        const TRect board = form->View().BoardRect();
        EXPECT_EQ(board, (TRect{3, 4, 810, 609}));
        EXPECT_TRUE(form->ChBoxShowCells->isChecked());
        EXPECT_FALSE(form->ChBoxShowIncrCells->isChecked());
        EXPECT_EQ(RedPixels(form->Surface(), {0, 0, 813, 613}), 0);
        // The gap lines between the cells are white.
        for (int y = board.Top; y < board.Bottom; y += 7)
            EXPECT_EQ(form->Surface().Pixel(board.Left + 100, y), clWhite) << y;
        EXPECT_EQ(ShownArrangement(*form), ModelArrangement(form->Board()));
        EXPECT_TRUE(form->InPlay());
        EXPECT_TRUE(form->TmrGameTime->isActive());
        for (QWidget* w : MoveControls(*form))
            EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(form->PnlGameTime->Caption(), QStringLiteral("0:00:00"));
        EXPECT_LE(form->GgPercent->Progress(), 30);
        EXPECT_EQ(form->GgPercent->Progress(), form->Board().CorrectPercent());
    }
}

TEST_F(GameFlowTest, ThePlayTimeShowsHoursOfTheDayMinutesAndSeconds) {
    struct TCase {
        double SecondsAgo;
        const char* Shown;
    };
    // A fifth of a second more than the whole seconds, so that the test may take its time.
    const TCase cases[] = {{0.2, "0:00:00"},
                           {3723.2, "1:02:03"},
                           {35999.2, "9:59:59"},
                           {25 * 3600 + 3 * 60 + 0.2, "1:03:00"}};
    auto form = MakeForm();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        form->SetStartTime(SteadyMilliseconds() - std::llround(c.SecondsAgo * 1000));
        form->TmrGameTimeTimer();
        EXPECT_EQ(form->PnlGameTime->Caption(), QString::fromLatin1(c.Shown));
    }
}

// Clocks a test sets by hand: the system's date and time and the steady clock, each moved on its
// own.
class TManualClocks : public TClocks {
  public:
    double Now() override { return Days; }
    int64_t SteadyMilliseconds() override { return Milliseconds; }
    double Days = 46000.5;
    int64_t Milliseconds = 123456789;
};

TEST_F(GameFlowTest, ThePlayTimeIsNotMovedByAChangeOfTheSystemsTime) {
    struct TCase {
        const char* Name;
        double ClockMovedDays;
    };
    // Daylight-saving time ending and starting, the clock set by hand a day back, and no change.
    const TCase cases[] = {{"an hour back", -3600 * kSecond},
                           {"an hour on", 3600 * kSecond},
                           {"a day back", -1.0},
                           {"unchanged", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TManualClocks clocks;
        TClocks* previous = SetProgramClocks(&clocks);
        auto form = MakeForm();
        ASSERT_TRUE(form->InPlay());
        // A minute and five seconds of play, during which the system's time was changed.
        clocks.Days += 65 * kSecond + c.ClockMovedDays;
        clocks.Milliseconds += 65 * 1000 + 400;
        form->TmrGameTimeTimer();
        EXPECT_EQ(form->PnlGameTime->Caption(), QStringLiteral("0:01:05"));
        SetProgramClocks(previous);
    }
}

TEST_F(GameFlowTest, TheTimerWritesThePlayTimeEverySecond) {
    auto form = MakeForm();
    EXPECT_EQ(form->TmrGameTime->interval(), 1000);
    form->SetStartTime(SteadyMilliseconds() - 7200200);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form->PnlGameTime->Caption().startsWith(QStringLiteral("2:00:0")); }, 3000))
        << form->PnlGameTime->Caption().toStdString();
}

TEST_F(GameFlowTest, AFirstPictureThatFailsLeavesTheWindowWithoutAGame) {
    const std::string broken = Dir.Write("broken.jpg", std::string("This is no picture.\n"));
    Library.Clear();
    Library.Add(broken);
    auto form = MakeForm();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("JPEG error #52."));
    EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
    EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Error);

    auto expectNoGame = [&] {
        EXPECT_FALSE(form->Terminated());
        EXPECT_FALSE(form->InPlay());
        EXPECT_TRUE(form->Board().IsEmpty());
        EXPECT_TRUE(form->PictureFile().empty());
        EXPECT_FALSE(form->TmrGameTime->isActive());
        EXPECT_EQ(form->GgPercent->Progress(), 0);
        for (QWidget* w : MoveControls(*form))
            EXPECT_FALSE(w->isEnabled());
        // No board is drawn: the whole area shows the window's colour.
        int others = 0;
        for (int y = 0; y < 613; ++y)
            for (int x = 0; x < 813; ++x)
                if (form->Surface().Pixel(x, y) != clQdrWindow)
                    ++others;
        EXPECT_EQ(others, 0);
        EXPECT_EQ(Dialogs.Messages.size(), 1u);
    };
    expectNoGame();

    // The option, the arrows and the mouse find no board, and do nothing.
    Click(form->ChBoxShowCells);
    EXPECT_FALSE(form->ChBoxShowCells->isChecked());
    Click(form->ChBoxShowCells);
    Click(form->ChBoxShowCells);
    for (QAbstractButton* b : ArrowButtons(*form))
        Click(b);
    PressOn(*form, {400, 300});
    MoveTo(*form, {450, 350});
    ReleaseAt(*form, {450, 350});
    expectNoGame();

    // A game can still be started, with gaps although the option was left unchecked.
    form->StartGame(Picture, 30, 8, 6);
    EXPECT_TRUE(form->InPlay());
    EXPECT_TRUE(form->ChBoxShowCells->isChecked());
    EXPECT_EQ(form->View().BoardRect(), (TRect{203, 154, 610, 459}));
    EXPECT_EQ(ShownArrangement(*form), ModelArrangement(form->Board()));
}

TEST_F(GameFlowTest, ANewGameThatFailsToLoadKeepsTheCurrentGame) {
    std::vector<uint8_t> bmp = EncodeBmp(CellPicture(4, 4, 10, 10));
    bmp.resize(30);
    struct TCase {
        const char* Name;
        std::string File;
        // Empty where only the kind of box is given.
        QString Message;
    };
    const std::string missing = Dir / "missing.jpg";
    const TCase cases[] = {
        {"a text file named .jpg", Dir.Write("text.jpg", std::string("no picture")),
         QStringLiteral("JPEG error #52.")},
        {"an empty .jpg", Dir.Write("empty.jpg", std::string()), QStringLiteral("JPEG error #41.")},
        {"a missing .jpg", missing,
         QStringLiteral("Cannot open file ") + QString::fromStdString(missing) + u'.'},
        {"a BMP cut short", Dir.Write("short.bmp", bmp), QString()},
    };
    auto form = MakeForm();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Messages.clear();
        Arrange(*form, {{Cell(0, 0), Cell(3, 3)}});
        form->UpdateProgress();
        const TArrangement before = ShownArrangement(*form);
        const TFastDIB surface = CopyOf(form->Surface());

        // As the new-game button does it: an error is shown and the handler goes no further.
        Guarded(Dialogs, form.get(), [&] { form->StartGame(c.File, 50, 4, 4); });
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Error);
        EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(Dialogs.Messages[0].Text, c.Message);
        }

        EXPECT_EQ(form->Board().ColCount(), 8);
        EXPECT_EQ(form->Board().RowCount(), 6);
        EXPECT_EQ(ModelArrangement(form->Board()), before);
        EXPECT_TRUE(SameSurface(form->Surface(), surface));
        EXPECT_EQ(form->PictureFile(), Picture);
        EXPECT_EQ(form->PictureDib().Width(), 400);
        EXPECT_EQ(form->PictureDib().Height(), 300);
        EXPECT_TRUE(form->InPlay());
        EXPECT_TRUE(form->TmrGameTime->isActive());
        EXPECT_EQ(form->GgPercent->Progress(), 95);

        // The game goes on with its own picture.
        Click(form->BtnStepRight);
        EXPECT_EQ(ShownArrangement(*form), Shifted(before, 1, 0));
    }
}

} // namespace
