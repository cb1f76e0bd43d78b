// How the controls look with the stand-in fonts and Qt's style: the controls on the main window's
// panels keep neutral grey outlines, and every caption stands clear of its group box's frame.

#include "MainFormFixture.h"

#include "forms/NewGameFrm.h"
#include "forms/widgets/GroupBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cstdlib>
#include <string>

namespace {

// The first pixel of the control's own drawing that is tinted (its red, green and blue apart by
// more than anti-aliasing gives), outside the given inner rectangle; none: an empty string.
std::string TintedPixel(QWidget* control, const QRect& skipped = QRect()) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0 || skipped.contains(x, y))
                continue;
            const int spread =
                std::max({std::abs(c.red() - c.green()), std::abs(c.green() - c.blue()),
                          std::abs(c.red() - c.blue())});
            if (spread > 8)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       c.name().toStdString();
        }
    return {};
}

class LookTest : public TMainFormTest {};

TEST_F(LookTest, ControlsOnTheMenuPanelKeepNeutralOutlines) {
    auto form = MakeForm();
    form->show();
    const TMainForm& f = *form;
    // Push buttons and check boxes are drawn in greys and black only; the tool buttons' pictures
    // are coloured, their frames are not.
    const QRect picture(3, 3, 19, 19);
    const struct {
        const char* Name;
        QWidget* Control;
        QRect Skipped;
    } big[] = {
        {"BtnNGameFrm", f.BtnNGameFrm, {}},
        {"BtnStepUp", f.BtnStepUp, {}},
        {"BtnStepLeft", f.BtnStepLeft, {}},
        {"ChBoxShowCells", f.ChBoxShowCells, {}},
        {"ChBoxShowIncrCells", f.ChBoxShowIncrCells, {}},
        {"SBtnBigWnd", f.SBtnBigWnd, picture},
        {"SBtnHelp", f.SBtnHelp, picture},
    };
    for (const auto& c : big) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Control->isVisible());
        EXPECT_EQ(TintedPixel(c.Control, c.Skipped), "");
    }
    form->UseCompactLayout();
    for (QToolButton* arrow : {f.BBtnLeft, f.BBtnUp, f.BBtnRight, f.BBtnDown}) {
        ASSERT_TRUE(arrow->isVisible());
        EXPECT_EQ(TintedPixel(arrow, picture), "");
    }
}

// A caption stands clear of its frame when it keeps at least as much room to the right edge of
// its group box as it has to the left one. Captions that fit keep their font.
TEST_F(LookTest, CaptionsStandClearOfTheirGroupBoxesFrames) {
    auto form = MakeForm();
    TNewGameForm dialog(Services());
    const TMainForm& f = *form;
    for (const TGroupBox* box : {f.GrBoxMoveCells, f.GrBoxGameStatistic, f.GrBoxOptions,
                                 f.GrBoxSmallMoveCells, dialog.GrBoxPreview, dialog.GrBoxSelImage,
                                 dialog.GrBoxSetPercent, dialog.GrBoxCellCount}) {
        SCOPED_TRACE(box->Caption().toStdString());
        const QRect caption = box->CaptionRect();
        const QFontMetrics metrics(box->CaptionFont());
        EXPECT_GE(caption.width(), metrics.horizontalAdvance(box->Caption()));
        EXPECT_GE(box->width() - 1 - caption.right(), caption.left());
        if (QFontMetrics(box->font()).horizontalAdvance(box->Caption()) + 2 * caption.left() <
            box->width()) {
            EXPECT_EQ(box->CaptionFont(), box->font());
        }
    }
    for (const QLabel* label : {f.Label1, f.Label2, dialog.Label1, dialog.Label2, dialog.Label3}) {
        SCOPED_TRACE(label->text().toStdString());
        const int text = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_GE(label->parentWidget()->width() - (label->x() + text), label->x());
        EXPECT_GE(label->width(), text) << "the label cuts its text";
    }
}

} // namespace
