// The help and about windows: their texts and layout, how they close, and how the main window
// opens them (the tool buttons and F1 from anywhere in the window).

#include "MainFormFixture.h"

#include "forms/AboutFrm.h"
#include "forms/HelpFrm.h"
#include "forms/widgets/ModalForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Splits the memo's plain text at each line feed, keeping empty parts, so the list has one item
// per text block; a text ending in a line feed would add an empty last item and break the count of
// 56.
QStringList MemoLines(const THelpForm& help) {
    return help.Memo1->toPlainText().split(u'\n');
}

// Windows of these kinds that exist anywhere in the application.
template <typename T> int Living() {
    // Counts through qobject_cast, so widgets of types derived from T count too; a window that is
    // only hidden and not deleted is still counted, which is what the callers check for.
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        count += qobject_cast<T*>(w) != nullptr;
    return count;
}

// The text is checked both as split lines and as document blocks, so a line feed inside an entry
// of kHelpLines, or one too many at the end, shows up in one count or the other.
TEST(HelpAboutTest, TheHelpTextIsItsFiftySixLinesExactly) {
    THelpForm help;
    const QStringList lines = MemoLines(help);
    ASSERT_EQ(lines.size(), 56);
    EXPECT_EQ(help.Memo1->document()->blockCount(), 56);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(lines[i], QString::fromUtf8(kHelpLines[i])) << "line " << i + 1;

    // A few lines spelled out in full, so that a wrong kHelpLines table cannot pass only by
    // agreeing with itself.
    const struct {
        int Line;
        const char* Text;
    } samples[] = {
        {1, "При запуске, программа автоматически начинает новую игру, "},
        {8, "займёт новое место, а квадрат находившийся на этом месте"},
        {13, "\"Вверх\", \"Вправо\", \"Вниз\" и \"Влево\","},
        {23, "Если окно \"Показ. непр. ячейки\" (Показывать неправильные "},
        {43, "параметры перемешивания картинки (от 0 до 70 процентов),"},
        {54, "следует нажать кнопку \"Начать новую игру\"."},
        {56, "следует нажать кнопку \"Отмена\"."},
    };
    for (const auto& s : samples)
        EXPECT_EQ(lines[s.Line - 1], QString::fromUtf8(s.Text)) << "line " << s.Line;

    // Exactly these lines end in a blank.
    QList<int> blankEnded;
    // Trailing blanks are part of the text; the list holds 1-based numbers so it reads the same as
    // the samples above.
    for (int i = 0; i < 56; ++i)
        if (lines[i].endsWith(u' '))
            blankEnded << i + 1;
    EXPECT_EQ(blankEnded, (QList<int>{1, 7, 21, 23, 26, 32, 38}));
}

TEST(HelpAboutTest, TheHelpTextCanBeReadScrolledAndCopiedButNotChanged) {
    THelpForm help;
    // ASSERT_NO_FATAL_FAILURE stops the test if the window could not be shown and activated, since
    // the focus checks below need an active window.
    ASSERT_NO_FATAL_FAILURE(ShowActive(help));
    QPlainTextEdit* memo = help.Memo1;
    const QString text = memo->toPlainText();
    // "Закрыть" has the focus, and Tab does not lead into the text.
    EXPECT_EQ(QApplication::focusWidget(), help.BtnClose);
    QTest::keyClick(help.BtnClose, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), memo);
    // Checking the policy as well: with Tab alone, focus could land elsewhere and still miss the
    // memo for another reason.
    EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus);

    // A click puts the focus into the text, and typing there changes nothing.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The memo takes focus on a click but not on Tab, as the policy check above requires.
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_TRUE(memo->isReadOnly());
    // Typed letters, Backspace and Delete would each change the text of a writable box; comparing
    // with the saved text shows the read-only flag holds for all three.
    QTest::keyClicks(memo, QStringLiteral("abc"));
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete})
        QTest::keyClick(memo, key);
    EXPECT_EQ(memo->toPlainText(), text);

    // Long lines wrap at the box, so only the vertical bar has anywhere to go.
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // isVisible is meaningful only because the window was shown; 56 lines in the 273-pixel-high
    // box overflow it, so the vertical maximum is above zero.
    EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
    EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);

    // A selection is copied with Ctrl+C.
    QTextCursor selection(memo->document()->findBlockByNumber(1));
    // Block 1 is the second line; the anchor stays at the block's start and the end moves,
    // selecting the whole line without its line feed, which equals kHelpLines[1].
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo->setTextCursor(selection);
    // Cleared first so text left on the clipboard by an earlier run cannot make the check pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(kHelpLines[1]));
}

// The window has no default button: Enter in the text closes nothing.
TEST(HelpAboutTest, EnterInTheHelpTextClosesNothing) {
    // Return comes from the main keyboard, Enter from the keypad; both are tried on a fresh window
    // each time.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        THelpForm help;
        ASSERT_NO_FATAL_FAILURE(ShowActive(help));
        QTest::mouseClick(help.Memo1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        ASSERT_EQ(QApplication::focusWidget(), help.Memo1);
        QTest::keyClick(help.Memo1, key);
        EXPECT_TRUE(help.isVisible());
        EXPECT_FALSE(help.BtnClose->isDefault());
    }
}

TEST(HelpAboutTest, HowTheHelpWindowCloses) {
    // Marks a window still visible after the action; it must differ from mrOk and mrCancel for the
    // comparison to tell the three outcomes apart.
    const int kStaysOpen = 0;
    const struct {
        const char* Name;
        std::function<void(THelpForm&)> Act;
        int Result; // the modal result, or kStaysOpen
    } actions[] = {
        {"a click", [](THelpForm& h) { QTest::mouseClick(h.BtnClose, Qt::LeftButton); }, mrOk},
        {"Enter", [](THelpForm& h) { QTest::keyClick(h.BtnClose, Qt::Key_Return); }, mrOk},
        {"Enter on the keypad",
         [](THelpForm& h) { QTest::keyClick(h.BtnClose, Qt::Key_Enter, Qt::KeypadModifier); },
         mrOk},
        {"Space", [](THelpForm& h) { QTest::keyClick(h.BtnClose, Qt::Key_Space); }, mrOk},
        {"the close box", [](THelpForm& h) { h.close(); }, mrCancel},
        {"Escape", [](THelpForm& h) { QTest::keyClick(h.BtnClose, Qt::Key_Escape); }, kStaysOpen},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.Name);
        THelpForm help;
        ASSERT_NO_FATAL_FAILURE(ShowActive(help));
        ASSERT_EQ(QApplication::focusWidget(), help.BtnClose);
        a.Act(help);
        // A hidden window that was accepted counts as mrOk, any other hidden one as mrCancel;
        // close() through the close box hides it rejected, giving mrCancel, while Escape leaves it
        // visible, giving kStaysOpen.
        const int result = help.isVisible()                     ? kStaysOpen
                           : help.result() == QDialog::Accepted ? mrOk
                                                                : mrCancel;
        EXPECT_EQ(result, a.Result);
    }
}

TEST(HelpAboutTest, BothWindowsAreFixedDialogsWithACloseBoxOnly) {
    THelpForm help;
    TAboutForm about;
    const struct {
        TModalForm* Window;
        const char* Caption;
        QSize Client;
    } windows[] = {
        {&help, "Справка", {424, 332}},
        {&about, "О программе", {403, 329}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Caption);
        // Shown first so that the size, minimum and maximum are those the window really takes on
        // screen.
        w.Window->show();
        EXPECT_EQ(w.Window->windowTitle(), QString::fromUtf8(w.Caption));
        // Size, minimum and maximum all equal the client size, so neither window can be resized.
        EXPECT_EQ(w.Window->size(), w.Client);
        EXPECT_EQ(w.Window->minimumSize(), w.Client);
        EXPECT_EQ(w.Window->maximumSize(), w.Client);
        const Qt::WindowFlags flags = w.Window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(w.Window->palette().color(QPalette::Window), QColor(215, 235, 255));
    }
    EXPECT_EQ(help.Memo1->geometry(), QRect(8, 8, 409, 273));
    EXPECT_EQ(help.BtnClose->geometry(), QRect(8, 296, 75, 25));
    EXPECT_EQ(help.BtnClose->text(), QStringLiteral("Закрыть"));
    // With no buttons at all, the about window closes only through its close box.
    EXPECT_TRUE(about.findChildren<QAbstractButton*>().isEmpty());
}

TEST(HelpAboutTest, TheAboutLabelsAreCentredAtTheirTops) {
    TAboutForm about;
    about.show();
    const struct {
        const char* Name;
        QLabel* Label;
        int Top;
        int PixelHeight;
    } labels[] = {
        {"Label1", about.Label1, 21, 13},    {"Label2", about.Label2, 45, 13},
        {"Label8", about.Label8, 69, 13},    {"Label3", about.Label3, 101, 13},
        {"Label7", about.Label7, 133, 13},   {"Label5", about.Label5, 157, 13},
        {"Label4", about.Label4, 181, 13},   {"Label9", about.Label9, 210, 12},
        {"Label10", about.Label10, 230, 12}, {"Label11", about.Label11, 250, 12},
        {"Label12", about.Label12, 270, 12}, {"Label6", about.Label6, 296, 12},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.Name);
        const QRect r = l.Label->geometry();
        EXPECT_EQ(r.top(), l.Top);
        // Centred: the room left and right differs by at most the odd pixel.
        const int left = r.left(), right = about.width() - (r.left() + r.width());
        EXPECT_GE(left, 0);
        EXPECT_LE(std::abs(left - right), 1) << left << " | " << right;
        // The label is exactly as wide as its text needs, so centring the label centres the text
        // itself.
        EXPECT_EQ(r.size(), l.Label->sizeHint());
        EXPECT_EQ(l.Label->font().pixelSize(), l.PixelHeight);
        EXPECT_FALSE(l.Label->wordWrap());
    }
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Quadrela v1.2"));
    EXPECT_EQ(about.Label2->text(), QStringLiteral("Игра-мозаика:"));
    EXPECT_EQ(about.Label8->text(), QStringLiteral("собирание картинки из квадратиков."));
    // Label3 is an empty line that only holds its place between Label8 and Label7.
    EXPECT_EQ(about.Label3->text(), QString());
}

// --- Opening them from the main window ---

using HelpAboutKeyTest = TMainFormTest;

TEST_F(HelpAboutKeyTest, F1OpensTheHelpOnceWhicheverControlHasTheFocus) {
    auto form = MakeForm();
    int helps = 0, others = 0;
    // Each help window is shown and closed with its button, as the player does.
    Dialogs.OnModal = [&](QDialog& d) {
        // OnModal replaces running the dialog; any other dialog is counted and cancelled so that
        // an unexpected window shows up in others.
        auto* help = qobject_cast<THelpForm*>(&d);
        if (!help) {
            ++others;
            return mrCancel;
        }
        ++helps;
        // The help is shown for real and closed by a click on its button, so the form sees the
        // result a player's close gives.
        ShowActive(*help);
        QTest::mouseClick(help->BtnClose, Qt::LeftButton);
        return help->result() == QDialog::Accepted ? mrOk : mrCancel;
    };
    const struct {
        const char* Name;
        QWidget* Control;
    } controls[] = {{"no control", nullptr},
                    {"BtnNGameFrm", form->BtnNGameFrm},
                    {"BtnStepUp", form->BtnStepUp},
                    {"ChBoxShowCells", form->ChBoxShowCells},
                    {"ChBoxShowIncrCells", form->ChBoxShowIncrCells},
                    {"BtnStepLeft", form->BtnStepLeft}};
    // F1 with Shift or Ctrl held must open the help as well, once each time.
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier};
    // Each control is tried with each modifier, eighteen presses in all, with the window made
    // active again before every one.
    for (const auto& [name, control] : controls) {
        for (Qt::KeyboardModifiers modifier : modifiers) {
            SCOPED_TRACE(std::string(name) + " with modifiers " + std::to_string(modifier.toInt()));
            ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
            if (control) {
                ASSERT_NE(control->focusPolicy(), Qt::NoFocus);
                ASSERT_TRUE(control->isEnabled());
                control->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), control);
            } else if (QWidget* focused = QApplication::focusWidget()) {
                // With no focused control the key reaches the window itself, which must still open
                // the help.
                focused->clearFocus();
            }
            // Reset per press, so each expectation below concerns exactly one F1.
            helps = others = 0;
            // The key comes from the window system and goes to the control with the focus.
            QTest::keyClick(form->windowHandle(), Qt::Key_F1, modifier);
            EXPECT_EQ(helps, 1);
            EXPECT_EQ(others, 0);
            // The help form must be deleted after its modal run, not merely hidden, or repeated F1
            // presses would pile windows up.
            EXPECT_EQ(Living<THelpForm>(), 0) << "the help window outlives its closing";
        }
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(HelpAboutKeyTest, OtherKeysOpenNothing) {
    auto form = MakeForm();
    int modals = 0;
    Dialogs.OnModal = [&](QDialog&) {
        ++modals;
        return mrOk;
    };
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    form->ChBoxShowCells->setFocus();
    // Key_Help, Escape and the question mark are included because they look like help keys; none
    // of them may open a window.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F10, Qt::Key_F12, Qt::Key_Help, Qt::Key_A,
                        Qt::Key_Escape, Qt::Key_Question}) {
        QTest::keyClick(form->windowHandle(), key);
        EXPECT_EQ(modals, 0) << int(key);
    }
    // The focused check box stayed checked, so none of these keys reached it as a toggle either.
    EXPECT_TRUE(form->ChBoxShowCells->isChecked());
}

TEST_F(HelpAboutKeyTest, F1InsideTheHelpWindowOpensNoSecondOne) {
    auto form = MakeForm();
    int nested = 0;
    // Set while a help window runs; a second OnModal call during that time counts as a nested
    // window.
    bool inside = false;
    Dialogs.OnModal = [&](QDialog& d) {
        if (inside) {
            ++nested;
            return mrCancel;
        }
        inside = true;
        auto& help = dynamic_cast<THelpForm&>(d);
        ShowActive(help);
        help.BtnClose->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), help.BtnClose);
        // F1 arrives while the help is the active window; the main window must not open another
        // help from it.
        QTest::keyClick(help.windowHandle(), Qt::Key_F1);
        QTest::mouseClick(help.BtnClose, Qt::LeftButton);
        inside = false;
        return mrOk;
    };
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(nested, 0);
}

TEST_F(HelpAboutKeyTest, TheToolButtonsOpenTheirWindowsAndChangeNothing) {
    auto form = MakeForm();
    const TArrangement arrangement = ModelArrangement(form->Board());
    const TFastDIB surface = CopyOf(form->Surface());
    QStringList helpTexts;
    std::vector<QStringList> aboutTexts;
    int others = 0;
    // Each kind of window records what it showed and closes the way a player would, returning the
    // matching modal result.
    Dialogs.OnModal = [&](QDialog& d) {
        if (auto* help = qobject_cast<THelpForm*>(&d)) {
            helpTexts << help->Memo1->toPlainText();
            QTest::mouseClick(help->BtnClose, Qt::LeftButton);
            return mrOk;
        }
        if (auto* about = qobject_cast<TAboutForm*>(&d)) {
            QStringList texts;
            for (const QLabel* l : about->findChildren<QLabel*>())
                texts << l->text();
            aboutTexts.push_back(texts);
            // The about window has no button, so it is closed as the close box does, giving
            // mrCancel.
            about->close();
            return mrCancel;
        }
        ++others;
        return mrCancel;
    };
    QTest::mouseClick(form->SBtnHelp, Qt::LeftButton);
    QTest::mouseClick(form->SBtnAbout, Qt::LeftButton);
    QTest::mouseClick(form->SBtnAbout, Qt::LeftButton);
    ASSERT_EQ(helpTexts.size(), 1);
    // 55 line feeds separate the 56 lines of the help text.
    EXPECT_EQ(helpTexts[0].count(u'\n'), 55);
    ASSERT_EQ(aboutTexts.size(), 2u);
    // Twelve labels, as in the layout test; the second opening must show the same texts in the
    // same order.
    EXPECT_EQ(aboutTexts[0].size(), 12);
    EXPECT_EQ(aboutTexts[0], aboutTexts[1]);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(Living<THelpForm>(), 0);
    EXPECT_EQ(Living<TAboutForm>(), 0);
    // Opening and closing these windows leaves the board, its picture and the running game as they
    // were.
    EXPECT_EQ(ModelArrangement(form->Board()), arrangement);
    EXPECT_TRUE(SameSurface(form->Surface(), surface));
    EXPECT_TRUE(form->InPlay());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

} // namespace
