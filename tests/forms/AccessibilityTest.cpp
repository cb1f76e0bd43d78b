// Accessible names: every control of the main window (both layouts), the new-game dialog, help
// and about carries the text the player sees on it or beside it, as assistive technology reads it
// through Qt's accessibility interfaces.

#include "MainFormFixture.h"
#include "support/Cells.h"

#include "forms/AboutFrm.h"
#include "forms/HelpFrm.h"
#include "forms/NewGameFrm.h"
#include "forms/widgets/Accessibility.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"
#include "game/GameTime.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <vector>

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

// --- The tree a screen reader walks ---

// Every control reachable from the window's interface, as Qt hands the tree to the platform.
std::map<QObject*, QAccessibleInterface*> Tree(QWidget& window) {
    std::map<QObject*, QAccessibleInterface*> tree;
    std::vector<QAccessibleInterface*> open = {QAccessible::queryAccessibleInterface(&window)};
    while (!open.empty()) {
        QAccessibleInterface* face = open.back();
        open.pop_back();
        if (!face || !tree.emplace(face->object(), face).second)
            continue;
        for (int i = 0; i < face->childCount(); ++i)
            open.push_back(face->child(i));
    }
    return tree;
}

struct TNode {
    QWidget* Control;
    QAccessible::Role Role;
    QString Name;
    QString Value; // the text a value control reads
};

void ExpectTree(QWidget& window, const std::vector<TNode>& nodes) {
    const auto tree = Tree(window);
    for (const TNode& n : nodes) {
        SCOPED_TRACE(n.Name.toStdString() + " " + n.Control->metaObject()->className());
        const auto found = tree.find(n.Control);
        ASSERT_NE(found, tree.end()) << "not in the tree";
        QAccessibleInterface* face = found->second;
        EXPECT_EQ(face->role(), n.Role);
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), n.Name.toStdString());
        EXPECT_EQ(face->text(QAccessible::Value).toStdString(), n.Value.toStdString());
        if (n.Role == QAccessible::StaticText) {
            // Read as text, too.
            QAccessibleTextInterface* text = face->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), n.Value.toStdString());
        }
    }
}

// Names that a control of the window reads, as often as the tree holds them.
int TimesInTree(QWidget& window, const QString& name) {
    int times = 0;
    for (const auto& [object, face] : Tree(window))
        times += face->text(QAccessible::Name) == name;
    return times;
}

TEST_F(AccessibilityTest, TheMainWindowsTreeGivesRolesNamesAndValues) {
    std::unique_ptr<TMainForm> form = MakeForm();
    form->SetStartTime(NowDateTime() - 65.2 / 86400.0);
    form->TmrGameTimeTimer();
    Arrange(*form, {{Cell(0, 0), Cell(1, 0)}, {Cell(2, 2), Cell(3, 3)}});
    form->UpdateProgress();
    const QString preview = QStringLiteral("Предварительный просмотр");
    const int progress = form->GgPercent->Progress();
    ASSERT_GT(progress, 0);
    ASSERT_LT(progress, 100);
    std::vector<TNode> nodes = {
        {form.get(), QAccessible::Window, QStringLiteral("Quadrela"), QString()},
        {form->ImgMain, QAccessible::Graphic, QStringLiteral("Игровое поле"), QString()},
        {form->PnlMenu, QAccessible::Pane, QStringLiteral("Меню игры"), QString()},
        {form->PnlPreview, QAccessible::Pane, preview, QString()},
        {form->ImgPreview, QAccessible::Graphic, preview, QString()},
        {form->GgPercent, QAccessible::ProgressBar, QStringLiteral("Индикатор собр. картинки"),
         QString::number(progress) + u'%'},
        {form->PnlGameTime, QAccessible::StaticText, QStringLiteral("Время игры"),
         QStringLiteral("0:01:05")},
        {form->PnlTools, QAccessible::Pane, QStringLiteral("Панель инструментов"), QString()},
        {form->SBtnBigWnd, QAccessible::RadioButton, QStringLiteral("Большое окно"), QString()},
        {form->SBtnSmallWnd, QAccessible::RadioButton, QStringLiteral("Маленькое окно"), QString()},
        {form->BtnStepUp, QAccessible::Button, QStringLiteral("Вверх"), QString()},
    };
    ExpectTree(*form, nodes);

    // The gauge is a value from 0 to 100.
    QAccessibleValueInterface* gauge =
        QAccessible::queryAccessibleInterface(form->GgPercent)->valueInterface();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->currentValue().toInt(), progress);
    EXPECT_EQ(gauge->minimumValue().toInt(), 0);
    EXPECT_EQ(gauge->maximumValue().toInt(), 100);

    // The size buttons are a pair of which exactly one is chosen.
    auto checked = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->state().checked;
    };
    EXPECT_TRUE(checked(form->SBtnBigWnd));
    EXPECT_FALSE(checked(form->SBtnSmallWnd));
    QTest::mouseClick(form->SBtnSmallWnd, Qt::LeftButton);
    EXPECT_FALSE(checked(form->SBtnBigWnd));
    EXPECT_TRUE(checked(form->SBtnSmallWnd));

    // Values follow the game.
    Arrange(*form, {{Cell(0, 0), Cell(1, 0)}});
    form->UpdateProgress();
    ASSERT_NE(form->GgPercent->Progress(), progress);
    EXPECT_EQ(gauge->currentValue().toInt(), form->GgPercent->Progress());
    form->SetStartTime(NowDateTime() - 3725.2 / 86400.0);
    form->TmrGameTimeTimer();
    nodes = {{form->GgPercent, QAccessible::ProgressBar, QStringLiteral("Индикатор собр. картинки"),
              form->GgPercent->Text()},
             {form->PnlGameTime, QAccessible::StaticText, QStringLiteral("Время игры"),
              QStringLiteral("1:02:05")}};
    ExpectTree(*form, nodes);

    // Only the step buttons of the layout shown are in the tree.
    EXPECT_EQ(TimesInTree(*form, QStringLiteral("Вверх")), 1);
    form->UseCompactLayout();
    EXPECT_EQ(TimesInTree(*form, QStringLiteral("Вверх")), 1);
    EXPECT_EQ(TimesInTree(*form, QStringLiteral("Большое окно")), 0);
    ExpectTree(*form, {{form->BBtnUp, QAccessible::Button, QStringLiteral("Вверх"), QString()}});
}

TEST_F(AccessibilityTest, TheGaugesValueAndThePlayTimeReachAScreenReaderAsTheyChange) {
    struct THeard {
        QAccessible::Event Type;
        QObject* Object;
        QString Value;
    };
    std::vector<THeard> heard;
    struct TListening {
        explicit TListening(std::vector<THeard>& heard) {
            SetAccessibilityListener([&heard](QAccessibleEvent& event) {
                QString value;
                if (event.type() == QAccessible::ValueChanged)
                    value = static_cast<QAccessibleValueChangeEvent&>(event).value().toString();
                else if (event.type() == QAccessible::TextUpdated)
                    value = static_cast<QAccessibleTextUpdateEvent&>(event).textInserted();
                heard.push_back({event.type(), event.object(), value});
            });
        }
        ~TListening() { SetAccessibilityListener(nullptr); }
    } listening(heard);

    std::unique_ptr<TMainForm> form = MakeForm();
    auto heardOf = [&heard](QObject* object, QAccessible::Event type) {
        std::vector<QString> values;
        for (const THeard& h : heard)
            if (h.Object == object && h.Type == type)
                values.push_back(h.Value);
        return values;
    };
    heard.clear();
    Arrange(*form, {{Cell(0, 0), Cell(1, 0)}, {Cell(2, 2), Cell(3, 3)}});
    form->UpdateProgress();
    const int progress = form->GgPercent->Progress();
    ASSERT_GT(progress, 0);
    EXPECT_EQ(heardOf(form->GgPercent, QAccessible::ValueChanged),
              std::vector<QString>{QString::number(progress)});
    // A value that stays says nothing.
    heard.clear();
    form->UpdateProgress();
    EXPECT_TRUE(heardOf(form->GgPercent, QAccessible::ValueChanged).empty());

    form->SetStartTime(NowDateTime() - 65.2 / 86400.0);
    form->TmrGameTimeTimer();
    EXPECT_EQ(heardOf(form->PnlGameTime, QAccessible::TextUpdated),
              std::vector<QString>{QStringLiteral("0:01:05")});
}

TEST_F(AccessibilityTest, TheNewGameDialogsTreeGivesRolesNamesAndValues) {
    TNewGameForm dialog;
    const QString preview = QStringLiteral("Предварительный просмотр");
    ExpectTree(dialog, {
                           {&dialog, QAccessible::Dialog, QStringLiteral("Новая игра"), QString()},
                           {dialog.ImgPreview, QAccessible::Graphic, preview, QString()},
                           {dialog.PnlPercent, QAccessible::StaticText, dialog.Label1->text(),
                            QStringLiteral("Собрано 30 %")},
                           {dialog.PnlColCount, QAccessible::StaticText, dialog.Label2->text(),
                            QStringLiteral("8")},
                           {dialog.PnlRowCount, QAccessible::StaticText, dialog.Label3->text(),
                            QStringLiteral("6")},
                           {dialog.TrBarColCount, QAccessible::Slider, dialog.Label2->text(),
                            QStringLiteral("8")},
                       });
    dialog.TrBarColCount->triggerAction(QSlider::SliderSingleStepAdd);
    ExpectTree(dialog, {{dialog.PnlColCount, QAccessible::StaticText, dialog.Label2->text(),
                         QStringLiteral("9")}});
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
