// Accessible names: every control of the main window (both layouts), the new-game dialog, help
// and about carries the text the player sees on it or beside it, as assistive technology reads it
// through Qt's accessibility interfaces.

#include "MainFormFixture.h"
#include "support/Cells.h"

#include "forms/AboutFrm.h"
#include "forms/HelpFrm.h"
#include "forms/NewGameFrm.h"
#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/StdControls.h"
#include "game/GameTime.h"
#include "support/CellPictures.h"
#include "writers/PictureWriters.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <utility>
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

std::map<QObject*, QAccessibleInterface*> Tree(QWidget& window);

// Checks every widget of the window. Text on the control is its name; a tool button without text
// is named by its hint; value controls by their title. Pictures and empty frames carry no text.
void ExpectNamedControls(QWidget& window, const TTitles& titles) {
    int checked = 0;
    const auto tree = Tree(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || InsideComposite(w, &window) || !tree.count(w))
            continue;
        SCOPED_TRACE(w->metaObject()->className() + std::string(" ") +
                     w->objectName().toStdString());
        QString expected;
        if (const auto title = titles.find(w); title != titles.end()) {
            expected = title->second;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            expected = button->text().isEmpty() ? button->toolTip() : button->text();
            ASSERT_FALSE(expected.isEmpty()) << "a button with neither text nor hint";
            ASSERT_FALSE(expected.contains(QStringLiteral(". "))) << "an abbreviation";
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            expected = label->text();
            EXPECT_FALSE(expected.isEmpty()) << "an empty label in the tree";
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
    // Abbreviated captions are heard in whole words.
    const QString gauge = QStringLiteral("Индикатор собранной картинки");
    const TTitles titles = {
        {form->Label1, gauge},
        {form->GgPercent, gauge},
        {form->PnlGameTime, form->Label2->text()},
        {form->ChBoxShowIncrCells, QStringLiteral("Показывать неправильные ячейки")},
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
    form->SetStartTime(SteadyMilliseconds() - 65200);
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
        {form->GgPercent, QAccessible::ProgressBar, QStringLiteral("Индикатор собранной картинки"),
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
    form->SetStartTime(SteadyMilliseconds() - 3725200);
    form->TmrGameTimeTimer();
    nodes = {{form->GgPercent, QAccessible::ProgressBar,
              QStringLiteral("Индикатор собранной картинки"), form->GgPercent->Text()},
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

    form->SetStartTime(SteadyMilliseconds() - 65200);
    form->TmrGameTimeTimer();
    EXPECT_EQ(heardOf(form->PnlGameTime, QAccessible::TextUpdated),
              std::vector<QString>{QStringLiteral("0:01:05")});
}

TEST_F(AccessibilityTest, TheNewGameDialogsTreeGivesRolesNamesAndValues) {
    TNewGameForm dialog(Services());
    const QString preview = QStringLiteral("Предварительный просмотр");
    // Each track bar is heard with the value its panel shows; the panels themselves are not
    // heard a second time.
    ExpectTree(
        dialog,
        {
            {&dialog, QAccessible::Dialog, QStringLiteral("Новая игра"), QString()},
            {dialog.ImgPreview, QAccessible::Graphic, preview, QString()},
            {dialog.TrBarPercent, QAccessible::Slider, dialog.Label1->text(),
             QStringLiteral("Собрано 30 %")},
            {dialog.TrBarColCount, QAccessible::Slider, dialog.Label2->text(), QStringLiteral("8")},
            {dialog.TrBarRowCount, QAccessible::Slider, dialog.Label3->text(), QStringLiteral("6")},
        });
    const auto tree = Tree(dialog);
    for (QWidget* panel : {dialog.PnlPercent, dialog.PnlColCount, dialog.PnlRowCount})
        EXPECT_EQ(tree.count(panel), 0u) << panel->objectName().toStdString();
    EXPECT_EQ(TimesInTree(dialog, dialog.Label1->text()), 2); // the label and its track bar

    dialog.TrBarColCount->triggerAction(QSlider::SliderSingleStepAdd);
    dialog.TrBarPercent->triggerAction(QSlider::SliderPageStepAdd);
    ExpectTree(dialog, {{dialog.TrBarColCount, QAccessible::Slider, dialog.Label2->text(),
                         QStringLiteral("9")},
                        {dialog.TrBarPercent, QAccessible::Slider, dialog.Label1->text(),
                         QStringLiteral("Собрано 32 %")}});
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(dialog.TrBarColCount)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 9);
    EXPECT_EQ(value->minimumValue().toInt(), 2);
    EXPECT_EQ(value->maximumValue().toInt(), 10);
}

// Each kind of the game's controls, made on its own in a plain window: what it answers comes from
// the Qt control it derives from, with only what Qt cannot know added.
TEST_F(AccessibilityTest, EachKindOfControlAnswersItsRoleNameAndValueOnItsOwn) {
    QWidget window;
    auto* fresh = new TGauge(&window);
    fresh->setAccessibleName(QStringLiteral("Индикатор"));
    auto* full = new TGauge(&window);
    full->setAccessibleName(QStringLiteral("Полный"));
    full->SetProgress(100);
    auto* box = new TGroupBox(QStringLiteral("Статистика игры"), &window);
    auto* hidden = new QPushButton(QStringLiteral("Скрытая"), box);
    hidden->hide();
    auto* leftOut = new TBevelPanel(box);
    LeaveOutOfTree(leftOut);
    auto* inBox = new QPushButton(QStringLiteral("Видимая"), box);
    auto* text = new TBevelPanel(&window);
    text->SetCaption(QStringLiteral("0:00:07"));
    auto* pane = new TBevelPanel(&window);
    pane->setAccessibleName(QStringLiteral("Панель"));
    new QPushButton(QStringLiteral("В панели"), pane);
    auto* picture = new TImageControl(&window);
    picture->setAccessibleName(QStringLiteral("Картинка"));
    auto* bar = new TTrackBar(&window);
    bar->setRange(2, 10);
    bar->setValue(7);
    bar->setAccessibleName(QStringLiteral("Столбцы"));

    ExpectTree(
        window,
        {
            {fresh, QAccessible::ProgressBar, QStringLiteral("Индикатор"), QStringLiteral("0%")},
            {full, QAccessible::ProgressBar, QStringLiteral("Полный"), QStringLiteral("100%")},
            {box, QAccessible::Grouping, QStringLiteral("Статистика игры"), QString()},
            {inBox, QAccessible::Button, QStringLiteral("Видимая"), QString()},
            {text, QAccessible::StaticText, QStringLiteral("0:00:07"), QStringLiteral("0:00:07")},
            {pane, QAccessible::Pane, QStringLiteral("Панель"), QString()},
            {picture, QAccessible::Graphic, QStringLiteral("Картинка"), QString()},
            {bar, QAccessible::Slider, QStringLiteral("Столбцы"), QStringLiteral("7")},
        });
    const auto tree = Tree(window);
    EXPECT_EQ(tree.count(hidden), 0u) << "a hidden control of a group box";
    EXPECT_EQ(tree.count(leftOut), 0u) << "a control the group box leaves out";
    for (const auto& [gauge, percent] : {std::pair{fresh, 0}, std::pair{full, 100}}) {
        QAccessibleValueInterface* value = tree.at(gauge)->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), percent);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), 100);
    }

    // Children stand at the box's own corner: no room is kept for a style's frame or title, also
    // after the font changes.
    box->setGeometry(0, 0, 150, 90);
    box->setFont(PixelFont(QStringLiteral("Verdana"), 20));
    EXPECT_EQ(box->contentsRect(), box->rect());
}

TEST_F(AccessibilityTest, NewGameDialog) {
    TNewGameForm dialog(Services());
    const TTitles titles = {
        {dialog.LstBoxFiles, dialog.GrBoxSelImage->Caption()},
        {dialog.TrBarPercent, dialog.Label1->text()},
        {dialog.TrBarColCount, dialog.Label2->text()},
        {dialog.TrBarRowCount, dialog.Label3->text()},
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

TEST_F(AccessibilityTest, TheHelpAndAboutTreesReadTheirTexts) {
    THelpForm help;
    ExpectTree(help, {{&help, QAccessible::Dialog, QStringLiteral("Справка"), QString()},
                      {help.BtnClose, QAccessible::Button, QStringLiteral("Закрыть"), QString()}});
    // The help is a text a reader goes through line by line: read-only, all of it.
    const auto helpTree = Tree(help);
    ASSERT_EQ(helpTree.count(help.Memo1), 1u);
    QAccessibleInterface* memo = helpTree.at(help.Memo1);
    EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("Справка"));
    EXPECT_TRUE(memo->state().readOnly);
    QAccessibleTextInterface* text = memo->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), help.Memo1->toPlainText());

    // Every text of the about window is in its tree as a text; the empty label is not.
    TAboutForm about;
    const auto aboutTree = Tree(about);
    int texts = 0;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        if (label->text().isEmpty()) {
            EXPECT_EQ(aboutTree.count(label), 0u);
            continue;
        }
        ASSERT_EQ(aboutTree.count(label), 1u);
        EXPECT_EQ(aboutTree.at(label)->role(), QAccessible::StaticText);
        EXPECT_EQ(aboutTree.at(label)->text(QAccessible::Name), label->text());
        ++texts;
    }
    EXPECT_EQ(texts, 11);
}

TEST_F(AccessibilityTest, TheHelpTextIsReachedFromTheKeyboardWithoutTab) {
    THelpForm help;
    ShowActive(help);
    ASSERT_TRUE(help.BtnClose->hasFocus());
    QTest::keyClick(&help, Qt::Key_Tab);
    EXPECT_TRUE(help.BtnClose->hasFocus()) << "Tab passes the text by";
    QTest::keyClick(help.BtnClose, Qt::Key_Down);
    ASSERT_TRUE(help.Memo1->hasFocus());
    // The key moved on in the text: the cursor stands on its second line.
    EXPECT_EQ(help.Memo1->textCursor().blockNumber(), 1);
    QTest::keyClick(help.Memo1, Qt::Key_Down);
    EXPECT_EQ(help.Memo1->textCursor().blockNumber(), 2);
    EXPECT_TRUE(help.Memo1->isReadOnly());
}

// What the windows tell assistive technology as the player goes, while a reader listens.
struct TAnnounced {
    QAccessible::Event Type;
    QObject* Object;
    QString Child; // the name of the part of the control it is about
};
std::vector<TAnnounced> Announced;

void RecordAnnouncement(QAccessibleEvent* event) {
    QString child;
    if (event->child() >= 0)
        if (QAccessibleInterface* face = event->accessibleInterface())
            child = face->text(QAccessible::Name);
    Announced.push_back({event->type(), event->object(), child});
}

// The windows' own channel to assistive technology, listened to here: the offscreen platform
// has no accessibility bridge, so Qt itself tells nothing.
class TListening {
  public:
    TListening() {
        Announced.clear();
        SetAccessibilityListener([](QAccessibleEvent& event) { RecordAnnouncement(&event); });
    }
    ~TListening() { SetAccessibilityListener(nullptr); }
    TListening(const TListening&) = delete;
    TListening& operator=(const TListening&) = delete;
};

bool WasAnnounced(QAccessible::Event type, QObject* object, const QString& child = QString()) {
    for (const TAnnounced& a : Announced)
        if (a.Type == type && a.Object == object && a.Child == child)
            return true;
    return false;
}

TEST_F(AccessibilityTest, TheListNamesTheChosenPictureAndTheTrackBarsTheirValues) {
    const std::string second = Dir.Write("second.bmp", EncodeBmp(CellPicture(2, 2, 10, 10)));
    TTestLibrary pictures({Picture, second});
    TNewGameForm dialog(TestServices(Dialogs, &pictures));
    ShowActive(dialog);
    TListening listening;
    // The list may hold the focus already (the dialog opens on it): it takes it anew below.
    dialog.TrBarPercent->setFocus(Qt::TabFocusReason);
    dialog.LstBoxFiles->setCurrentRow(0);
    const QString first = dialog.LstBoxFiles->item(0)->text();
    Announced.clear();

    // The list takes the focus: the reader hears the chosen picture, not only the list.
    dialog.LstBoxFiles->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(dialog.LstBoxFiles->hasFocus());
    EXPECT_TRUE(WasAnnounced(QAccessible::Focus, dialog.LstBoxFiles, first));
    // The selection moves: the picture it moved to.
    Announced.clear();
    QTest::keyClick(dialog.LstBoxFiles, Qt::Key_Down);
    ASSERT_EQ(dialog.LstBoxFiles->currentRow(), 1);
    EXPECT_TRUE(
        WasAnnounced(QAccessible::Focus, dialog.LstBoxFiles, dialog.LstBoxFiles->item(1)->text()));

    // A track bar moved by a key tells its new value, which reads as its panel shows it.
    Announced.clear();
    dialog.TrBarPercent->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.TrBarPercent, Qt::Key_Right);
    EXPECT_TRUE(WasAnnounced(QAccessible::ValueChanged, dialog.TrBarPercent));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.TrBarPercent)
                  ->text(QAccessible::Value)
                  .toStdString(),
              "Собрано 31 %");
    for (const TAnnounced& a : Announced)
        EXPECT_NE(a.Object, dialog.PnlPercent) << "the panel is heard through its track bar";
}

} // namespace
