// The main window from the keyboard: the controls Tab visits and in which order, the speed buttons
// that never take the focus, and Enter on a focused button.

#include "MainFormFixture.h"

#include "forms/widgets/FocusCues.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using KeyboardTest = TMainFormTest;

// The name of a control of the main window, as its description gives it.
std::string NameOf(const QWidget* w) {
    if (!w)
        return "(nothing)";
    const auto* form = qobject_cast<const TMainForm*>(w->window());
    if (!form)
        return w->metaObject()->className();
    const std::pair<const QWidget*, const char*> names[] = {
        {form->BtnNGameFrm, "BtnNGameFrm"},
        {form->BtnStepUp, "BtnStepUp"},
        {form->BtnStepRight, "BtnStepRight"},
        {form->BtnStepDown, "BtnStepDown"},
        {form->BtnStepLeft, "BtnStepLeft"},
        {form->BBtnLeft, "BBtnLeft"},
        {form->BBtnRight, "BBtnRight"},
        {form->BBtnUp, "BBtnUp"},
        {form->BBtnDown, "BBtnDown"},
        {form->SBtnBigWnd, "SBtnBigWnd"},
        {form->SBtnSmallWnd, "SBtnSmallWnd"},
        {form->SBtnHelp, "SBtnHelp"},
        {form->SBtnAbout, "SBtnAbout"},
        {form->ChBoxShowCells, "ChBoxShowCells"},
        {form->ChBoxShowIncrCells, "ChBoxShowIncrCells"},
    };
    for (const auto& [control, name] : names)
        if (control == w)
            return name;
    return w->metaObject()->className();
}

// The controls that have the focus after each press of the key, starting from the first one.
std::vector<std::string> Visited(QWidget* first, Qt::Key key, Qt::KeyboardModifiers modifiers,
                                 size_t presses) {
    first->setFocus();
    std::vector<std::string> visited = {NameOf(QApplication::focusWidget())};
    for (size_t i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        visited.push_back(NameOf(QApplication::focusWidget()));
    }
    return visited;
}

// What the window shows of a control: its pixels in the window's backing store, as last painted,
// without painting it again.
QImage Shown(QWidget* control) {
    QWidget* window = control->window();
    const QPixmap all = window->screen()->grabWindow(window->winId());
    const QRect logical(control->mapTo(window, QPoint(0, 0)), control->size());
    const qreal ratio = all.devicePixelRatio();
    return all.toImage().copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
}

TEST_F(KeyboardTest, TheFirstKeyPaintsTheFocusOnTheControlThatHasIt) {
    const std::unique_ptr<TMainForm> form = MakeForm();
    ShowActive(*form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Given by the mouse, the focus shows nothing.
    form->BtnNGameFrm->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(form->BtnNGameFrm->hasFocus());
    QTest::qWait(50);
    ASSERT_FALSE(FocusCuesShown(form.get()));
    const QImage before = Shown(form->BtnNGameFrm);
    ASSERT_FALSE(before.isNull());
    // A key that does nothing else: the control is painted again with its cue.
    QTest::keyClick(form->BtnNGameFrm, Qt::Key_Shift);
    EXPECT_TRUE(FocusCuesShown(form.get()));
    int differing = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QImage after = Shown(form->BtnNGameFrm);
            differing = 0;
            for (int y = 0; y < std::min(after.height(), before.height()); ++y)
                for (int x = 0; x < std::min(after.width(), before.width()); ++x)
                    differing += after.pixel(x, y) != before.pixel(x, y);
            return differing >= 20;
        },
        1000);
    EXPECT_GE(differing, 20) << "the focus cue is not on the screen";
}

TEST_F(KeyboardTest, TabVisitsExactlyTheControlsOfTheFocusOrder) {
    const struct {
        const char* State;
        std::function<void(TMainForm&)> Prepare;
        std::vector<std::string> Order;
    } cases[] = {
        {"a game in play",
         [](TMainForm&) {},
         {"BtnNGameFrm", "BtnStepUp", "BtnStepRight", "BtnStepDown", "BtnStepLeft",
          "ChBoxShowCells", "ChBoxShowIncrCells"}},
        {"the small window",
         [](TMainForm& f) { f.SBtnSmallWnd->click(); },
         {"BtnNGameFrm", "BtnStepUp", "BtnStepRight", "BtnStepDown", "BtnStepLeft",
          "ChBoxShowCells", "ChBoxShowIncrCells"}},
        // The step buttons and the marking of misplaced pieces are disabled.
        {"a completed game",
         [](TMainForm& f) {
             Arrange(f);
             f.UpdateProgress();
         },
         {"BtnNGameFrm", "ChBoxShowCells"}},
        {"the compact layout",
         [](TMainForm& f) { f.UseCompactLayout(); },
         {"BtnNGameFrm", "BBtnLeft", "BBtnRight", "BBtnUp", "BBtnDown", "ChBoxShowCells",
          "ChBoxShowIncrCells"}},
        // The small arrows stay enabled without a game in play.
        {"a completed game in the compact layout",
         [](TMainForm& f) {
             f.UseCompactLayout();
             Arrange(f);
             f.UpdateProgress();
         },
         {"BtnNGameFrm", "BBtnLeft", "BBtnRight", "BBtnUp", "BBtnDown", "ChBoxShowCells"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State);
        auto form = MakeForm();
        c.Prepare(*form);
        ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
        // Once round and back to the start, forwards with Tab and backwards with Shift+Tab.
        std::vector<std::string> forwards = c.Order;
        forwards.push_back(c.Order.front());
        EXPECT_EQ(Visited(form->BtnNGameFrm, Qt::Key_Tab, Qt::NoModifier, c.Order.size()),
                  forwards);
        std::vector<std::string> backwards(c.Order.rbegin(), c.Order.rend() - 1);
        backwards.insert(backwards.begin(), c.Order.front());
        backwards.push_back(c.Order.front());
        EXPECT_EQ(Visited(form->BtnNGameFrm, Qt::Key_Backtab, Qt::ShiftModifier, c.Order.size()),
                  backwards);
    }
}

TEST_F(KeyboardTest, SpeedButtonsNeverTakeTheFocusBitmapButtonsDo) {
    auto form = MakeForm();
    form->UseCompactLayout();
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    for (QToolButton* speed :
         {form->SBtnBigWnd, form->SBtnSmallWnd, form->SBtnHelp, form->SBtnAbout}) {
        SCOPED_TRACE(NameOf(speed));
        EXPECT_EQ(speed->focusPolicy(), Qt::NoFocus);
        // A click leaves the focus where it was (the windows it opens are cancelled).
        form->ChBoxShowCells->setFocus();
        if (speed->isVisible())
            QTest::mouseClick(speed, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), form->ChBoxShowCells);
    }
    for (QToolButton* arrow : {form->BBtnLeft, form->BBtnUp, form->BBtnRight, form->BBtnDown}) {
        SCOPED_TRACE(NameOf(arrow));
        QTest::mouseClick(arrow, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), arrow);
    }
}

TEST_F(KeyboardTest, EnterOnAFocusedButtonPressesItAsSpaceDoes) {
    auto form = MakeForm();
    int modals = 0;
    Dialogs.OnModal = [&](QDialog&) {
        ++modals;
        return mrCancel;
    };
    const struct {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Name);
        const struct {
            const char* Name;
            std::function<QAbstractButton*(TMainForm&)> Button;
            bool Compact;
        } buttons[] = {
            {"BtnNGameFrm", [](TMainForm& f) { return f.BtnNGameFrm; }, false},
            {"BtnStepUp", [](TMainForm& f) { return f.BtnStepUp; }, false},
            {"BtnStepLeft", [](TMainForm& f) { return f.BtnStepLeft; }, false},
            {"BBtnRight", [](TMainForm& f) { return f.BBtnRight; }, true},
            {"BBtnDown", [](TMainForm& f) { return f.BBtnDown; }, true},
        };
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.Name);
            auto fresh = MakeForm();
            if (b.Compact)
                fresh->UseCompactLayout();
            ASSERT_NO_FATAL_FAILURE(ShowActive(*fresh));
            QAbstractButton* button = b.Button(*fresh);
            int clicks = 0;
            QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
            button->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), button);
            QTest::keyClick(button, k.Key, k.Modifiers);
            EXPECT_EQ(clicks, 1);
        }
    }
    // "Новая Игра" opened its dialog each time it was pressed.
    EXPECT_EQ(modals, 3);

    // A check box is not a button that Enter presses.
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    form->ChBoxShowCells->setFocus();
    QTest::keyClick(form->ChBoxShowCells, Qt::Key_Return);
    EXPECT_TRUE(form->ChBoxShowCells->isChecked());
}

} // namespace
