// The new-game dialog: its state when it opens, the choice and preview of a picture, the track
// bars, adding picture files, the open-picture dialog, and OK and Cancel as the main window sees
// them.

#include "MainFormFixture.h"

#include "forms/NewGameFrm.h"
#include "forms/Screen.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/FocusCues.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"
#include "writers/PictureWriters.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>

namespace {

// The program's generator with its first draws scripted: each scripted number answers one draw.
// After them a fixed-seed engine takes over, so that shuffles end as usual. Every re-seed and the
// bound of every scripted draw are logged.
class TScriptedRandom : public TRandomSource {
  public:
    TScriptedRandom() { SetProgramRandom(this); }
    ~TScriptedRandom() override { SetProgramRandom(nullptr); }
    void Randomize() override {
        Log.push_back("seed");
        FEngine.seed(20240601);
    }
    uint32_t Random(uint32_t n) override {
        if (Script.empty())
            return std::uniform_int_distribution<uint32_t>(0, n - 1)(FEngine);
        const uint32_t v = Script.front();
        Script.pop_front();
        Log.push_back("draw of " + std::to_string(n));
        return v;
    }

    std::deque<uint32_t> Script;
    std::vector<std::string> Log;

  private:
    std::mt19937 FEngine;
};

// The result a modal loop would hand back once the dialog has closed.
int ClosingResult(const QDialog& dialog) {
    EXPECT_FALSE(dialog.isVisible()) << "the dialog is still open";
    return dialog.result() == QDialog::Accepted ? mrOk : mrCancel;
}

// A key pressed by the player on a control that has the focus.
void PressOn(QWidget* control, Qt::Key key, int times = 1) {
    control->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(control, key);
}

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The surface shows picture unscaled with its top-left corner at (x, y) and the button face
// everywhere else.
::testing::AssertionResult ShowsAt(const TFastDIB& surface, const TFastDIB& picture, int x, int y) {
    for (int py = 0; py < surface.Height(); ++py)
        for (int px = 0; px < surface.Width(); ++px) {
            const bool inside =
                px >= x && py >= y && px < x + picture.Width() && py < y + picture.Height();
            const TColor expected = inside ? picture.Pixel(px - x, py - y) : clBtnFace;
            if (surface.Pixel(px, py) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << px << ", " << py << ") is " << surface.Pixel(px, py)
                       << ", expected " << expected << (inside ? " of the picture" : " (face)");
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Blank(const TFastDIB& surface) {
    return ShowsAt(surface, TFastDIB(), 0, 0);
}

// --- The dialog on a library of its own ---

// The library's rows, in its order.
enum TRow { kAB, kBroken, kFit, kGone, kSmall, kTall, kThin };

class NewGameDialogTest : public ::testing::Test {
  protected:
    NewGameDialogTest()
        : Library({Dir.Write("a.b.jpg", EncodeJpeg(CellPicture(3, 2, 20, 20))),
                   Dir.Write("broken.jpg", std::string("this is no picture")),
                   Dir.Write("fit.bmp", EncodeBmp(FitPicture)), Dir / "gone.bmp",
                   Dir.Write("small.bmp", EncodeBmp(SmallPicture)),
                   Dir.Write("tall.bmp", EncodeBmp(CellPicture(1, 1, 300, 300))),
                   Dir.Write("thin.bmp", EncodeBmp(CellPicture(1, 1, 1000, 2)))}) {}

    // A dialog whose random choice falls on row.
    std::unique_ptr<TNewGameForm> Open(uint32_t row) {
        Random.Script = {row};
        return std::make_unique<TNewGameForm>();
    }

    // The preview of a row whose picture loads.
    ::testing::AssertionResult ShowsRow(const TNewGameForm& form, int row) const {
        const TFastDIB& surface = form.PreviewSurface();
        switch (row) {
        case kAB: {
            TFastDIB decoded;
            LoadPicture(Dir / "a.b.jpg", decoded);
            return ShowsAt(surface, decoded, 44, 35);
        }
        case kFit:
            return ShowsAt(surface, FitPicture, 0, 5);
        case kSmall:
            return ShowsAt(surface, SmallPicture, 24, 30);
        case kTall:
            // One colour shrunk to the preview's height stays that colour.
            return ShowsAt(surface, CellPicture(1, 1, 111, 111), 18, 0);
        default:
            return ::testing::AssertionFailure() << "row " << row << " shows no picture";
        }
    }

    // The standard error box of a row whose picture fails.
    QString ErrorOf(int row) const {
        switch (row) {
        case kBroken:
            return QStringLiteral("JPEG error #52.");
        case kGone:
            return QStringLiteral("Cannot open file %1.")
                .arg(QString::fromStdString(Dir / "gone.bmp"));
        case kThin:
            return QStringLiteral("Division by zero.");
        default:
            return QString();
        }
    }

    void ExpectOneErrorBox(const QString& text) {
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Text, text);
        EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
        EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Error);
        Dialogs.Messages.clear();
    }

    static void ExpectPanels(const TNewGameForm& form, const char* percent, const char* cols,
                             const char* rows) {
        EXPECT_EQ(form.PnlPercent->Caption(), QString::fromUtf8(percent));
        EXPECT_EQ(form.PnlColCount->Caption(), QString::fromUtf8(cols));
        EXPECT_EQ(form.PnlRowCount->Caption(), QString::fromUtf8(rows));
    }

    const TFastDIB FitPicture = CellPicture(2, 2, 74, 50);
    const TFastDIB SmallPicture = CellPicture(2, 1, 50, 50);
    TTempDir Dir;
    TPictureLibraryScope Library;
    TRecordingDialogs Dialogs;
    TScriptedRandom Random;
};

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

TEST_F(NewGameDialogTest, TheListShowsDisplayNamesInLibraryOrder) {
    const auto form = Open(kSmall);
    EXPECT_EQ(Rows(form->LstBoxFiles),
              (QStringList{"a.b", "broken", "fit", "gone", "small", "tall", "thin"}));

    // Row i stands for entry i even where the names alone would sort otherwise.
    const TPictureLibraryScope other({Dir.Write("y/zeta.bmp", EncodeBmp(FitPicture)),
                                      Dir.Write("z/alpha.bmp", EncodeBmp(SmallPicture))});
    const auto second = Open(0);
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
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->row(list->selectedItems()[0]), a.Row);
        EXPECT_EQ(list->currentRow(), a.Row);
        Dialogs.Messages.clear();
    }
    ASSERT_TRUE(form->BtnNewGame->isEnabled());
    Click(form->BtnNewGame);
    EXPECT_EQ(form->SelectedFile(), Dir / "fit.bmp");
}

TEST_F(NewGameDialogTest, TrackBarsMoveByKeysWithinTheirRangesAndWriteTheirPanels) {
    struct TBar {
        const char* Name;
        QSlider* TNewGameForm::*Bar;
        TBevelPanel* TNewGameForm::*Panel;
        int Min, Max, Start;
        QString (*Text)(int);
    };
    const auto percentText = [](int v) { return QStringLiteral("Собрано %1 %").arg(v); };
    const auto countText = [](int v) { return QString::number(v); };
    const TBar bars[] = {
        {"percent", &TNewGameForm::TrBarPercent, &TNewGameForm::PnlPercent, 0, 70, 30, percentText},
        {"columns", &TNewGameForm::TrBarColCount, &TNewGameForm::PnlColCount, 2, 10, 8, countText},
        {"rows", &TNewGameForm::TrBarRowCount, &TNewGameForm::PnlRowCount, 2, 10, 6, countText},
    };
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    for (const TBar& b : bars) {
        SCOPED_TRACE(b.Name);
        QSlider* bar = (*form).*b.Bar;
        TBevelPanel* panel = (*form).*b.Panel;
        EXPECT_EQ(bar->minimum(), b.Min);
        EXPECT_EQ(bar->maximum(), b.Max);
        EXPECT_EQ(panel->Caption(), b.Text(b.Start));

        // Page keys move by two, one each way; the panel follows every move.
        PressOn(bar, Qt::Key_PageUp);
        const int paged = bar->value();
        EXPECT_EQ(std::abs(paged - b.Start), 2);
        EXPECT_EQ(panel->Caption(), b.Text(paged));
        PressOn(bar, Qt::Key_PageDown);
        EXPECT_EQ(bar->value(), b.Start);
        EXPECT_EQ(panel->Caption(), b.Text(b.Start));
        const Qt::Key pageToMax = paged > b.Start ? Qt::Key_PageUp : Qt::Key_PageDown;
        const Qt::Key pageToMin = paged > b.Start ? Qt::Key_PageDown : Qt::Key_PageUp;

        // The right arrow moves by one up to the right end.
        for (int v = b.Start + 1; v <= b.Max; ++v) {
            PressOn(bar, Qt::Key_Right);
            ASSERT_EQ(bar->value(), v);
            ASSERT_EQ(panel->Caption(), b.Text(v));
        }
        // At each end a key keeps the value, and the panel is written all the same.
        const struct {
            Qt::Key Key;
            int Value;
        } ends[] = {{Qt::Key_Right, b.Max}, {pageToMax, b.Max}};
        for (const auto& e : ends) {
            panel->SetCaption(QString());
            PressOn(bar, e.Key);
            EXPECT_EQ(bar->value(), e.Value);
            EXPECT_EQ(panel->Caption(), b.Text(e.Value));
        }
        PressOn(bar, Qt::Key_Left, b.Max - b.Min);
        EXPECT_EQ(bar->value(), b.Min);
        EXPECT_EQ(panel->Caption(), b.Text(b.Min));
        for (Qt::Key key : {Qt::Key_Left, pageToMin}) {
            panel->SetCaption(QString());
            PressOn(bar, key);
            EXPECT_EQ(bar->value(), b.Min);
            EXPECT_EQ(panel->Caption(), b.Text(b.Min));
        }

        // A position set in code raises nothing.
        bar->setValue(b.Min + 1);
        EXPECT_EQ(panel->Caption(), b.Text(b.Min));
    }
    EXPECT_EQ(form->PnlPercent->Caption(), QStringLiteral("Собрано 0 %"));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// Every key of a track bar, from the middle and from both ends: the platform's directions, and the
// change handler runs on every press, also where the position stays.
TEST_F(NewGameDialogTest, TrackBarKeysMoveAsThePlatformsDo) {
    constexpr int kToMin = -100, kToMax = 100;
    const struct {
        const char* Name;
        Qt::Key Key;
        int Move; // by so much, or to one end
    } keys[] = {
        {"Left", Qt::Key_Left, -1},      {"Up", Qt::Key_Up, -1},
        {"Right", Qt::Key_Right, +1},    {"Down", Qt::Key_Down, +1},
        {"Page Up", Qt::Key_PageUp, -2}, {"Page Down", Qt::Key_PageDown, +2},
        {"Home", Qt::Key_Home, kToMin},  {"End", Qt::Key_End, kToMax},
    };
    const struct {
        const char* Name;
        QSlider* TNewGameForm::*Bar;
        TBevelPanel* TNewGameForm::*Panel;
        QString (*Text)(int);
        int Middle;
    } bars[] = {
        {"percent", &TNewGameForm::TrBarPercent, &TNewGameForm::PnlPercent,
         [](int v) { return QStringLiteral("Собрано %1 %").arg(v); }, 30},
        {"columns", &TNewGameForm::TrBarColCount, &TNewGameForm::PnlColCount,
         [](int v) { return QString::number(v); }, 6},
        {"rows", &TNewGameForm::TrBarRowCount, &TNewGameForm::PnlRowCount,
         [](int v) { return QString::number(v); }, 6},
    };
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    for (const auto& b : bars) {
        QSlider* bar = (*form).*b.Bar;
        TBevelPanel* panel = (*form).*b.Panel;
        for (int from : {b.Middle, bar->minimum(), bar->maximum()}) {
            for (const auto& k : keys) {
                SCOPED_TRACE(std::string(b.Name) + ", " + k.Name + " from " + std::to_string(from));
                const int expected =
                    k.Move == kToMin   ? bar->minimum()
                    : k.Move == kToMax ? bar->maximum()
                                       : std::clamp(from + k.Move, bar->minimum(), bar->maximum());
                // A position set in code raises nothing; the key's handler writes the panel.
                bar->setValue(from);
                panel->SetCaption(QString());
                PressOn(bar, k.Key);
                EXPECT_EQ(bar->value(), expected);
                EXPECT_EQ(panel->Caption().toStdString(), b.Text(expected).toStdString());
            }
        }
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// Where the style puts the channel of a track bar, from the same settings the bar paints with.
QRect GrooveRect(const QSlider& bar) {
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.tickPosition = bar.tickPosition();
    opt.tickInterval = bar.tickInterval();
    if (bar.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, &bar);
}

TEST_F(NewGameDialogTest, AClickInTheChannelBesideTheThumbMovesItByTwo) {
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    QSlider* bar = form->TrBarColCount;
    const QRect groove = GrooveRect(*bar);
    const QPoint rightEnd(groove.right() - 2, groove.center().y());
    const QPoint leftEnd(groove.left() + 2, groove.center().y());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rightEnd);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(form->PnlColCount->Caption(), QStringLiteral("10"));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, leftEnd);
    EXPECT_EQ(bar->value(), 8);
    EXPECT_EQ(form->PnlColCount->Caption(), QStringLiteral("8"));
}

TEST_F(NewGameDialogTest, EscapeDoesNotCloseTheDialog) {
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    for (QWidget* focus :
         {static_cast<QWidget*>(form->LstBoxFiles), static_cast<QWidget*>(form->TrBarPercent),
          static_cast<QWidget*>(form->BtnCancel)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        PressOn(focus, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->result(), 0);
    }
}

// Enter presses no button unless a button has the focus.
TEST_F(NewGameDialogTest, NoButtonIsTheDefault) {
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    int modals = 0;
    Dialogs.OnModal = [&](QDialog&) {
        ++modals;
        return mrCancel;
    };
    for (QPushButton* b : {form->BtnAddNewFName, form->BtnNewGame, form->BtnCancel})
        EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
    const struct {
        QWidget* Focus;
        Qt::Key Key;
    } presses[] = {
        {form->LstBoxFiles, Qt::Key_Return},
        {form->LstBoxFiles, Qt::Key_Enter},
        {form->TrBarPercent, Qt::Key_Return},
        {form->TrBarRowCount, Qt::Key_Enter},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(std::string(p.Focus->metaObject()->className()) + " " +
                     std::to_string(int(p.Key)));
        modals = 0;
        PressOn(p.Focus, p.Key);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->result(), 0);
        EXPECT_EQ(modals, 0) << "the open-picture dialog was opened";
    }
    EXPECT_EQ(form->LstBoxFiles->currentRow(), kSmall);
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// --- Adding a picture file ---

// An answer to the open-picture dialog: the player chooses path and closes it with result.
std::function<int(QDialog&)> FileDialogAnswer(const std::string& path, int result) {
    return [path, result](QDialog& d) {
        auto* files = dynamic_cast<TOpenPictureDialog*>(&d);
        EXPECT_NE(files, nullptr) << "not the open-picture dialog";
        if (!files)
            return mrCancel;
        files->selectFile(QString::fromStdString(path));
        EXPECT_EQ(files->FileName(), QString::fromStdString(path));
        return result;
    };
}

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
        const TPictureLibraryScope library({Dir / "a.b.jpg", Dir / "broken.jpg", Dir / "fit.bmp",
                                            Dir / "gone.bmp", Dir / "small.bmp", Dir / "tall.bmp",
                                            Dir / "thin.bmp"});
        const auto form = Open(kSmall);
        const TFastDIB preview = CopyOf(form->PreviewSurface());
        Dialogs.OnModal = FileDialogAnswer(c.Path, c.Result);
        Click(form->BtnAddNewFName);
        EXPECT_EQ(Rows(form->LstBoxFiles), c.Rows);
        EXPECT_EQ(PictureList().Count(), int(c.Rows.size()));
        EXPECT_EQ(PictureList()[c.Row], c.Entry);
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

// --- Focus that can be seen ---

// Pixels of two shots of a control that differ clearly (by more than a shade).
int ClearlyDifferentPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                         std::abs(qBlue(p) - qBlue(q)) >=
                     120;
        }
    return count;
}

TEST_F(NewGameDialogTest, EveryControlWithTheFocusShowsItOnceTheKeyboardIsUsed) {
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    // The first key of the player, an arrow in the list, shows the focus from then on.
    PressOn(form->LstBoxFiles, Qt::Key_Down);
    ASSERT_EQ(form->LstBoxFiles->currentRow(), kTall);
    QWidget* const controls[] = {form->LstBoxFiles,   form->BtnAddNewFName, form->TrBarPercent,
                                 form->TrBarColCount, form->TrBarRowCount,  form->BtnNewGame,
                                 form->BtnCancel};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->accessibleName().toStdString());
        QWidget* elsewhere = control == form->BtnCancel ? form->BtnNewGame : form->BtnCancel;
        elsewhere->setFocus(Qt::OtherFocusReason);
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QImage with = control->grab().toImage();
        // A ring or a dotted frame: a line of pixels at least, not a change of shade.
        EXPECT_GE(ClearlyDifferentPixels(with, without), 20);
    }
}

TEST_F(NewGameDialogTest, AfterAPictureIsAddedByATypedPathTheListHasTheFocusAndShowsIt) {
    const std::string added = Dir.Write("e.bmp", EncodeBmp(CellPicture(4, 3, 20, 20)));
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    Dialogs.OnModal = [&](QDialog& d) {
        ShowActive(d);
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (!name)
            return mrCancel;
        name->setFocus();
        QTest::keyClicks(name, QString::fromStdString(added));
        QTest::keyClick(name, Qt::Key_Return);
        return ClosingResult(d);
    };
    // A click on the button: the mouse shows no focus of itself.
    Click(form->BtnAddNewFName);
    ASSERT_EQ(form->LstBoxFiles->currentRow(), 2);
    QApplication::setActiveWindow(form.get());
    EXPECT_EQ(form->focusWidget(), form->LstBoxFiles);
    EXPECT_TRUE(form->LstBoxFiles->hasFocus());
    EXPECT_TRUE(FocusCuesShown(form.get()));
    // The next arrow moves in the list, not a track bar out of sight of the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form->LstBoxFiles->currentRow(), 3);
    EXPECT_EQ(form->TrBarPercent->value(), 30);

    // Cancelled, the focus is back on the button that opened the dialog.
    Dialogs.OnModal = [](QDialog&) { return mrCancel; };
    Click(form->BtnAddNewFName);
    EXPECT_EQ(form->focusWidget(), form->BtnAddNewFName);
}

// --- Labels that fit their text ---

TEST_F(NewGameDialogTest, LabelsTakeTheWidthOfTheirTextAndOnlyLongCaptionsAreNarrowed) {
    const auto form = Open(kSmall);
    const struct {
        QLabel* Label;
        bool MayBeNarrowed;
    } labels[] = {
        {form->Label1, true},         {form->Label2, true},         {form->Label3, true},
        {form->LblMinPercent, false}, {form->LblMaxPercent, false}, {form->Label4, false},
        {form->Label5, false},        {form->Label6, false},        {form->Label7, false},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.Label->text().toStdString());
        const QFont font = l.Label->font();
        if (!l.MayBeNarrowed) {
            EXPECT_TRUE(font.stretch() == 0 || font.stretch() == 100) << font.stretch();
        }
        EXPECT_GE(l.Label->width(), QFontMetrics(font).horizontalAdvance(l.Label->text()));
        // Within its group box, as far from the right edge as from the left at least.
        EXPECT_LE(l.Label->geometry().right() + 1,
                  l.Label->parentWidget()->width() - (l.MayBeNarrowed ? l.Label->x() : 0));
    }
}

// --- The open-picture dialog ---

TEST(NewGameOpenPictureDialog, OffersTheFiveFileTypesFirstOneSelected) {
    TOpenPictureDialog dialog;
    const QStringList texts = {"All (*.dib;*.jpg;*.jpeg;*.bmp)",
                               "Device Independent Bitmap (*.dib)", "JPEG Image File (*.jpg)",
                               "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"};
    EXPECT_EQ(TOpenPictureDialog::FilterTexts(), texts);
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    EXPECT_EQ(shown, texts);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(dialog.selectedNameFilter(), texts[0]);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    ASSERT_NE(dialog.PreviewLabel(), nullptr);
}

// The names the dialog's file list shows in its current folder, once it has read the folder.
std::set<QString> ListedNames(const QFileDialog& dialog, const std::set<QString>& expected) {
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("(no file list)")};
    std::set<QString> names;
    // A list that never matches is reported by the caller's comparison.
    (void)QTest::qWaitFor(
        [&] {
            names.clear();
            const QAbstractItemModel* model = view->model();
            for (int i = 0; i < model->rowCount(view->rootIndex()); ++i)
                names.insert(model->index(i, 0, view->rootIndex()).data().toString());
            return names == expected;
        },
        5000);
    return names;
}

// The list of completions of the typed name while the dialog reads the folders typed: none opens
// empty, and none stays on the screen once the dialog has closed.
TEST(NewGameOpenPictureDialog, NoCompletionListOpensEmptyOrOutlivesTheDialog) {
    // Names the test's keys can type.
    TTempDir dir;
    const std::string picture = dir.Write("sunset.jpg", std::string("x"));
    dir.Write("sea.bmp", std::string("x"));
    dir.Write("notes/notes.txt", std::string("x"));
    const struct {
        const char* Name;
        std::string Typed;
        bool Enter;
    } cases[] = {
        {"a picture's full path and Enter", picture, true},
        {"the start of a picture's name", dir / "s", false},
        {"a folder's path", dir / "notes/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TOpenPictureDialog dialog;
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QWidget* popup = dialog.CompletionPopup();
        ASSERT_NE(popup, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QString::fromStdString(c.Typed));
        if (c.Enter) {
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
            EXPECT_EQ(dialog.FileName(), QString::fromStdString(picture));
        }
        // The folders typed are read in the meantime.
        QTest::qWait(400);
        auto* list = qobject_cast<QAbstractItemView*>(popup);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(popup->isVisible() && list->model()->rowCount() == 0)
            << "an empty completion list is open";
        if (!c.Enter)
            dialog.reject();
        QTest::qWait(400);
        EXPECT_FALSE(popup->isVisible()) << "the completion list outlived the dialog";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST(NewGameOpenPictureDialog, FileTypesMatchNamesInAnyLetterCase) {
    TTempDir dir;
    for (const char* name :
         {"PHOTO.JPG", "b.Bmp", "c.dib", "d.jpeg", "e.jpg", "notes.txt", "photo.png", "f.jpg.txt"})
        dir.Write(name, std::string("x"));
    TOpenPictureDialog dialog;
    dialog.setDirectory(QString::fromStdString(dir.Path()));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    const std::set<QString> all = {"PHOTO.JPG", "b.Bmp", "c.dib", "d.jpeg", "e.jpg"};
    EXPECT_EQ(ListedNames(dialog, all), all);

    // The player picks "JPEG Image File (*.jpg)", third in the list.
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(types->currentIndex(), 2);
    const std::set<QString> jpg = {"PHOTO.JPG", "e.jpg"};
    EXPECT_EQ(ListedNames(dialog, jpg), jpg);
}

// The dialog opens wide enough that nothing it lists is cut: the places, the name, size and type
// of every entry, and the preview beside them.
TEST(NewGameOpenPictureDialog, OpensWideEnoughForItsPlacesColumnsAndPreview) {
    TTempDir dir;
    dir.Write("Закат над озером.jpg", std::string(921000, 'x'));
    dir.Write("Коралловый риф.bmp", std::string(3240054, 'x'));
    dir.Write("Ночной город.dib", std::string(54, 'x'));
    dir.MakeFolder("Мои картинки");
    TOpenPictureDialog dialog;
    dialog.setDirectory(QString::fromStdString(dir.Path()));
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(details, nullptr);
    ASSERT_NE(places, nullptr);
    ASSERT_TRUE(details->isVisible()) << "the dialog opens in its detail view";
    const QAbstractItemModel* model = details->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(details->rootIndex()) == 4; }, 5000));
    // Every entry's size and type have been read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < 4; ++row)
                if (model->index(row, 2, details->rootIndex()).data().toString().isEmpty())
                    return false;
            return true;
        },
        5000));
    QTest::qWait(50);

    for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        SCOPED_TRACE(place.data().toString().toStdString());
        EXPECT_LE(places->sizeHintForIndex(place).width(), places->viewport()->width());
    }

    const QHeaderView* header = details->header();
    const char* const names[] = {"name", "size", "type", "date"};
    ASSERT_EQ(header->count(), 4);
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(names[column]);
        EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column));
        for (int row = 0; row < 4; ++row) {
            const QModelIndex entry = model->index(row, column, details->rootIndex());
            EXPECT_LE(details->sizeHintForIndex(entry).width(), header->sectionSize(column))
                << entry.data().toString().toStdString();
        }
        // The column lies inside the visible width of the list.
        EXPECT_GE(header->sectionViewportPosition(column), 0);
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  details->viewport()->width());
    }

    const QLabel* preview = dialog.PreviewLabel();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->visibleRegion().boundingRect(), preview->rect());
    EXPECT_TRUE(dialog.rect().contains(QRect(preview->mapTo(&dialog, QPoint()), preview->size())));
}

// On a small screen the dialog keeps within it.
TEST(NewGameOpenPictureDialog, KeepsWithinASmallScreen) {
    SetScreenSizeOverride(QSize(800, 600));
    TOpenPictureDialog dialog;
    SetScreenSizeOverride(QSize(1280, 1024));
    EXPECT_LE(dialog.width(), 800);
    EXPECT_LE(dialog.height(), 600);
}

// The game keeps nothing between runs, and Qt's file dialog, which would store its last folder,
// history and column widths in the user's settings and restore them at the next opening, keeps
// nothing either.
TEST(NewGameOpenPictureDialog, LeavesNoSettingsBehind) {
    TTempDir dir;
    dir.Write("a.jpg", std::string("x"));
    {
        TOpenPictureDialog dialog;
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        dialog.show();
        QTest::qWait(50);
        dialog.reject();
    }
    const QSettings qtSettings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_EQ(qtSettings.allKeys(), QStringList());
}

// --- OK and Cancel, as the main window sees them ---

class NewGameFlowTest : public ::testing::Test {
  protected:
    NewGameFlowTest()
        : Cells(Dir.Write("cells.bmp", EncodeBmp(CellPicture(8, 6, 50, 50)))),
          Strip(Dir.Write("strip.bmp", EncodeBmp(CellPicture(10, 2, 40, 40)))),
          Library({Cells, Strip}) {
        Random.Script = {0};
        Form = std::make_unique<TMainForm>();
        Form->show();
    }

    TTempDir Dir;
    std::string Cells;
    std::string Strip;
    TPictureLibraryScope Library;
    TRecordingDialogs Dialogs;
    TScriptedRandom Random;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(NewGameFlowTest, OkStartsTheChosenGame) {
    ASSERT_EQ(Form->PictureFile(), Cells);
    // The running game has settings of its own; the dialog starts from the defaults anyway.
    Form->StartGame(Cells, 70, 3, 4);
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
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_NE(board.Piece(c, r).Cell(), board.Piece(c, r).HomeCell()) << c << ", " << r;
    EXPECT_EQ(Form->GgPercent->Progress(), 0);
    EXPECT_TRUE(Form->InPlay());
    EXPECT_EQ(ShownArrangement(*Form), ModelArrangement(board));
}

TEST_F(NewGameFlowTest, CancelAndTheCloseBoxLeaveTheRunningGame) {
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
        const TPictureLibraryScope library({Cells, Strip});
        Random.Script = {0};
        Form = std::make_unique<TMainForm>();
        Form->show();
        const TArrangement arrangement = ModelArrangement(Form->Board());
        const TFastDIB surface = CopyOf(Form->Surface());
        const int progress = Form->GgPercent->Progress();

        int results = 0;
        const auto answerFiles = FileDialogAnswer(added, mrOk);
        Dialogs.OnModal = [&](QDialog& d) {
            if (dynamic_cast<TOpenPictureDialog*>(&d))
                return answerFiles(d);
            auto& dialog = dynamic_cast<TNewGameForm&>(d);
            dialog.show();
            PressOn(dialog.LstBoxFiles, Qt::Key_Down);
            PressOn(dialog.TrBarColCount, Qt::Key_Right, 2);
            PressOn(dialog.TrBarPercent, Qt::Key_Left, 5);
            Click(dialog.BtnAddNewFName);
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
        EXPECT_EQ(rows, (QStringList{"cells", "new", "strip"}));
    }
}

} // namespace
