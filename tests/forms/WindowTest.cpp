// The main window as it opens: size, border, caption, and the places and texts of its controls.

#include "MainFormFixture.h"

#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Gives the text a control shows, so one table column can compare buttons, labels and group boxes
// alike. QAbstractButton covers the push, tool and check buttons. A group box gives its Caption.
// Any other widget, such as a panel or the gauge, gives an empty string, which equals the table's
// {} entries.
QString TextOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const TGroupBox*>(w))
        return g->Caption();
    return QString();
}

using WindowTest = TMainFormTest;

// The window opens at its big size, and its minimum and maximum equal that size. 1007 is 8 + 813
// (board area) + 5 + 173 (menu) + 8, and 629 is 8 + 613 + 8.
TEST_F(WindowTest, OpensAtTheBigSizeAndCannotBeResized) {
    auto form = MakeForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quadrela"));
    EXPECT_EQ(form->size(), QSize(1007, 629));
    EXPECT_EQ(form->minimumSize(), QSize(1007, 629));
    EXPECT_EQ(form->maximumSize(), QSize(1007, 629));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 213, 170));
    EXPECT_EQ(form->ImgMain->geometry(), QRect(8, 8, 813, 613));
    // The drawing surface has exactly the size of the board area's image control.
    EXPECT_EQ(form->Surface().Width(), 813);
    EXPECT_EQ(form->Surface().Height(), 613);
}

// Each control is checked for its parent, its geometry relative to that parent, and its text. Both
// step groups are listed, although only one of them is shown, because hiding a widget leaves its
// geometry as it was set.
TEST_F(WindowTest, ControlsStandWhereTheWindowDescriptionPutsThem) {
    auto form = MakeForm();
    const TMainForm& f = *form;
    struct TControl {
        const char* Name;
        const QWidget* Control;
        const QWidget* Parent;
        QRect Geometry;
        QString Text;
    };
    const TControl controls[] = {
        {"PnlMenu", f.PnlMenu, &f, {826, 8, 173, 613}, {}},
        {"PnlPreview", f.PnlPreview, f.PnlMenu, {10, 8, 152, 115}, {}},
        {"ImgPreview", f.ImgPreview, f.PnlPreview, {2, 2, 148, 111}, {}},
        {"BtnNGameFrm", f.BtnNGameFrm, f.PnlMenu, {8, 131, 158, 25}, "Новая Игра"},
        {"GrBoxMoveCells", f.GrBoxMoveCells, f.PnlMenu, {8, 161, 158, 97}, "Движение ячеек"},
        {"BtnStepDown", f.BtnStepDown, f.GrBoxMoveCells, {51, 68, 56, 22}, "Вниз"},
        {"BtnStepLeft", f.BtnStepLeft, f.GrBoxMoveCells, {4, 43, 56, 22}, "Влево"},
        {"BtnStepRight", f.BtnStepRight, f.GrBoxMoveCells, {97, 43, 56, 22}, "Вправо"},
        {"BtnStepUp", f.BtnStepUp, f.GrBoxMoveCells, {51, 18, 56, 22}, "Вверх"},
        {"GrBoxGameStatistic",
         f.GrBoxGameStatistic,
         f.PnlMenu,
         {8, 331, 158, 111},
         "Статистика игры"},
        {"GgPercent", f.GgPercent, f.GrBoxGameStatistic, {4, 39, 149, 18}, {}},
        {"PnlGameTime", f.PnlGameTime, f.GrBoxGameStatistic, {4, 78, 149, 25}, {}},
        {"PnlTools", f.PnlTools, f.PnlMenu, {8, 447, 158, 43}, {}},
        {"SBtnBigWnd", f.SBtnBigWnd, f.PnlTools, {8, 9, 25, 25}, {}},
        {"SBtnSmallWnd", f.SBtnSmallWnd, f.PnlTools, {40, 9, 25, 25}, {}},
        {"SBtnHelp", f.SBtnHelp, f.PnlTools, {96, 9, 25, 25}, {}},
        {"SBtnAbout", f.SBtnAbout, f.PnlTools, {128, 9, 25, 25}, {}},
        {"GrBoxOptions", f.GrBoxOptions, f.PnlMenu, {8, 259, 158, 71}, "Настройки игры"},
        {"ChBoxShowCells", f.ChBoxShowCells, f.GrBoxOptions, {8, 22, 145, 17}, "Показывать ячейки"},
        {"ChBoxShowIncrCells",
         f.ChBoxShowIncrCells,
         f.GrBoxOptions,
         {8, 46, 145, 17},
         "Показ. непр. ячейки"},
        {"GrBoxSmallMoveCells",
         f.GrBoxSmallMoveCells,
         f.PnlMenu,
         {8, 158, 158, 52},
         "Движение ячеек"},
        {"BBtnLeft", f.BBtnLeft, f.GrBoxSmallMoveCells, {8, 18, 25, 25}, {}},
        {"BBtnRight", f.BBtnRight, f.GrBoxSmallMoveCells, {45, 18, 25, 25}, {}},
        {"BBtnUp", f.BBtnUp, f.GrBoxSmallMoveCells, {83, 18, 25, 25}, {}},
        {"BBtnDown", f.BBtnDown, f.GrBoxSmallMoveCells, {120, 18, 25, 25}, {}},
    };
    // SCOPED_TRACE adds the control's name to every failure inside this pass, so a wrong entry can
    // be found in the table.
    for (const TControl& c : controls) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Control->parentWidget(), c.Parent);
        EXPECT_EQ(c.Control->geometry(), c.Geometry);
        EXPECT_EQ(TextOf(c.Control), c.Text);
    }
    // The labels may grow to their text where the font is wider; their places are fixed.
    EXPECT_EQ(f.Label1->parentWidget(), f.GrBoxGameStatistic);
    EXPECT_EQ(f.Label1->pos(), QPoint(6, 21));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Индикатор собр. картинки"));
    EXPECT_EQ(f.Label2->parentWidget(), f.GrBoxGameStatistic);
    EXPECT_EQ(f.Label2->pos(), QPoint(6, 62));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Время игры"));
}

// Only the four tool buttons on PnlTools carry hints. Every other listed control must have an
// empty tool tip.
TEST_F(WindowTest, OnlyTheToolButtonsHaveHints) {
    auto form = MakeForm();
    EXPECT_EQ(form->SBtnBigWnd->toolTip(), QStringLiteral("Большое окно"));
    EXPECT_EQ(form->SBtnSmallWnd->toolTip(), QStringLiteral("Маленькое окно"));
    EXPECT_EQ(form->SBtnHelp->toolTip(), QStringLiteral("Справка"));
    EXPECT_EQ(form->SBtnAbout->toolTip(), QStringLiteral("О программе"));
    // A failure names only the widget's class, so SCOPED_TRACE is not used here. Several step
    // buttons share a class, so the class alone does not tell which one failed.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             form->BtnNGameFrm, form->BtnStepUp, form->BtnStepRight, form->BtnStepDown,
             form->BtnStepLeft, form->BBtnLeft, form->BBtnUp, form->BBtnRight, form->BBtnDown,
             form->ChBoxShowCells, form->ChBoxShowIncrCells, form->GgPercent, form->PnlGameTime})
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
}

// isHidden reports only the widget's own hidden flag. isVisible also needs every ancestor to be
// shown. Checking both for GrBoxMoveCells confirms that it is not hidden and that the window
// around it is on screen.
TEST_F(WindowTest, TheBigLayoutShowsTheCaptionedStepButtons) {
    auto form = MakeForm();
    EXPECT_TRUE(form->GrBoxSmallMoveCells->isHidden());
    EXPECT_FALSE(form->GrBoxMoveCells->isHidden());
    EXPECT_TRUE(form->GrBoxMoveCells->isVisible());
    EXPECT_TRUE(form->SBtnBigWnd->isVisible());
    EXPECT_TRUE(form->SBtnSmallWnd->isVisible());
    // The big size is the pressed one of the pair.
    EXPECT_TRUE(form->SBtnBigWnd->isChecked());
    EXPECT_FALSE(form->SBtnSmallWnd->isChecked());
    // The small arrows are enabled in every state; the captioned steps only in play.
    for (const QWidget* w : std::initializer_list<const QWidget*>{form->BBtnLeft, form->BBtnUp,
                                                                  form->BBtnRight, form->BBtnDown})
        EXPECT_TRUE(w->isEnabled());
}

} // namespace
