// The new-game dialog's controls: the track bars' keys and clicks, the buttons, the focus the
// keyboard shows, and labels that fit their text.

#include "NewGameFixture.h"

namespace {

// Every key of a track bar, from the middle and from both ends: the platform's directions, and the
// change handler runs on every press, also where the position stays; a position set in code
// raises nothing. Each bar opens at its start within its range, its panel written.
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
        int Min, Max, Start, Middle;
    } bars[] = {
        {"percent", &TNewGameForm::TrBarPercent, &TNewGameForm::PnlPercent,
         [](int v) { return QStringLiteral("Собрано %1 %").arg(v); }, 0, 70, 30, 30},
        {"columns", &TNewGameForm::TrBarColCount, &TNewGameForm::PnlColCount,
         [](int v) { return QString::number(v); }, 2, 10, 8, 6},
        {"rows", &TNewGameForm::TrBarRowCount, &TNewGameForm::PnlRowCount,
         [](int v) { return QString::number(v); }, 2, 10, 6, 6},
    };
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    for (const auto& b : bars) {
        QSlider* bar = (*form).*b.Bar;
        TBevelPanel* panel = (*form).*b.Panel;
        SCOPED_TRACE(b.Name);
        EXPECT_EQ(bar->minimum(), b.Min);
        EXPECT_EQ(bar->maximum(), b.Max);
        EXPECT_EQ(bar->value(), b.Start);
        EXPECT_EQ(panel->Caption(), b.Text(b.Start));
        for (int from : {b.Middle, bar->minimum(), bar->maximum()}) {
            for (const auto& k : keys) {
                SCOPED_TRACE(std::string(b.Name) + ", " + k.Name + " from " + std::to_string(from));
                const int expected =
                    k.Move == kToMin   ? bar->minimum()
                    : k.Move == kToMax ? bar->maximum()
                                       : std::clamp(from + k.Move, bar->minimum(), bar->maximum());
                // A position set in code raises nothing; the key's handler writes the panel.
                panel->SetCaption(QString());
                bar->setValue(from);
                EXPECT_EQ(panel->Caption(), QString());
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

TEST_F(NewGameDialogTest, TheListsFocusFrameLeavesTheRowsTextWhole) {
    const auto form = Open(kSmall);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    PressOn(form->LstBoxFiles, Qt::Key_Down);
    QListWidget* list = form->LstBoxFiles;
    // Underscores stand on the text's lowest line.
    list->currentItem()->setText(QStringLiteral("Landscape_5 gjpqy_"));
    const QRect row = list->visualRect(list->currentIndex());
    ASSERT_EQ(row.height(), 13);
    form->BtnCancel->setFocus(Qt::OtherFocusReason);
    const QImage without = list->viewport()->grab().toImage();
    list->setFocus(Qt::OtherFocusReason);
    const QImage with = list->viewport()->grab().toImage();
    // The text's ink: pixels of the row that stand out from the selection's colour.
    const QRgb face = without.pixel(row.right() - 1, row.center().y());
    int inkTop = -1, inkBottom = -1, framed = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb p = without.pixel(x, y);
            if (std::abs(qRed(p) - qRed(face)) + std::abs(qGreen(p) - qGreen(face)) +
                    std::abs(qBlue(p) - qBlue(face)) >=
                120) {
                inkTop = inkTop < 0 ? y : inkTop;
                inkBottom = y;
            }
            framed += with.pixel(x, y) != p;
        }
    ASSERT_GT(framed, 0) << "no focus frame";
    ASSERT_GE(inkTop, row.top());
    // The frame runs on the row's outer lines; the text, underscores too, stays within them.
    EXPECT_GT(inkTop, row.top());
    EXPECT_LT(inkBottom, row.bottom());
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

} // namespace
