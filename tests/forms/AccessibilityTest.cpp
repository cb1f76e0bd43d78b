// Accessible names: every control of the main window (both layouts), the new-game dialog, help
// and about carries the text the player sees on it or beside it, as assistive technology reads it
// through Qt's accessibility interfaces.

#include "MainFormFixture.h"

#include "forms/AboutFrm.h"
#include "forms/HelpFrm.h"
#include "forms/NewGameFrm.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <map>
#include <memory>

namespace {

QString AccessibleName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// Inner parts of a composite control (a list's viewport, a scroll bar) are named by Qt itself.
bool InsideComposite(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Controls that show a value name it by the label or caption that titles them.
using TTitles = std::map<const QWidget*, QString>;

// Checks every widget of the window. Text on the control is its name; a tool button without text
// is named by its hint; value controls by their title. Pictures and empty frames carry no text.
void ExpectNamedControls(QWidget& window, const TTitles& titles) {
    int checked = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || InsideComposite(w, &window))
            continue;
        SCOPED_TRACE(w->metaObject()->className() + std::string(" ") +
                     w->objectName().toStdString());
        QString expected;
        if (const auto title = titles.find(w); title != titles.end()) {
            expected = title->second;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            expected = button->text().isEmpty() ? button->toolTip() : button->text();
            ASSERT_FALSE(expected.isEmpty()) << "a button with neither text nor hint";
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            expected = label->text();
            if (expected.isEmpty())
                continue;
        } else if (auto* box = qobject_cast<TGroupBox*>(w)) {
            expected = box->Caption();
        } else if (qobject_cast<TImageControl*>(w)) {
            continue;
        } else if (auto* panel = qobject_cast<TBevelPanel*>(w);
                   panel && panel->Caption().isEmpty() &&
                   !panel->findChildren<QWidget*>().isEmpty()) {
            // A frame around other controls.
            continue;
        } else {
            ADD_FAILURE() << "a control without a title in the test's table";
            continue;
        }
        EXPECT_EQ(AccessibleName(w).toStdString(), expected.toStdString());
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

class AccessibilityTest : public TMainFormTest {};

TEST_F(AccessibilityTest, MainWindowInBothLayouts) {
    std::unique_ptr<TMainForm> form = MakeForm();
    const TTitles titles = {
        {form->GgPercent, form->Label1->text()},
        {form->PnlGameTime, form->Label2->text()},
    };
    // The small arrow buttons of the compact layout read as the step buttons they stand for.
    const struct {
        QAbstractButton* Arrow;
        QAbstractButton* Step;
    } arrows[] = {{form->BBtnUp, form->BtnStepUp},
                  {form->BBtnRight, form->BtnStepRight},
                  {form->BBtnDown, form->BtnStepDown},
                  {form->BBtnLeft, form->BtnStepLeft}};
    TTitles withArrows = titles;
    for (const auto& a : arrows)
        withArrows[a.Arrow] = a.Step->text();
    ExpectNamedControls(*form, withArrows);

    form->UseCompactLayout();
    ExpectNamedControls(*form, withArrows);
}

TEST_F(AccessibilityTest, NewGameDialog) {
    TNewGameForm dialog;
    // The value panels beside the track bars are titled by the same labels as the bars.
    const TTitles titles = {
        {dialog.LstBoxFiles, dialog.GrBoxSelImage->Caption()},
        {dialog.TrBarPercent, dialog.Label1->text()},
        {dialog.PnlPercent, dialog.Label1->text()},
        {dialog.TrBarColCount, dialog.Label2->text()},
        {dialog.PnlColCount, dialog.Label2->text()},
        {dialog.TrBarRowCount, dialog.Label3->text()},
        {dialog.PnlRowCount, dialog.Label3->text()},
    };
    ExpectNamedControls(dialog, titles);
    EXPECT_EQ(AccessibleName(&dialog).toStdString(), dialog.windowTitle().toStdString());
}

TEST_F(AccessibilityTest, HelpAndAboutWindows) {
    THelpForm help;
    ExpectNamedControls(help, {{help.Memo1, help.windowTitle()}});
    EXPECT_EQ(AccessibleName(&help).toStdString(), help.windowTitle().toStdString());

    TAboutForm about;
    ExpectNamedControls(about, {});
    EXPECT_EQ(AccessibleName(&about).toStdString(), about.windowTitle().toStdString());
}

} // namespace
