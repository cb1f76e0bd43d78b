// The window's own controls on the screen's pixels (ctest runs these once more with
// QT_SCALE_FACTOR 1.25, 1.5, 1.75 and 2): every line of a bevel, a group box's frame, the gauge
// and the board's frame as wide on every side, the gaps of the board one width both ways, the
// glyphs drawn at the screen's ratio, and what the screen shows after a change of size. The
// pixels read are those the screen gets (the window's backing store), in device pixels.

#include "MainFormFixture.h"

#include "core/DeviceScale.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"
#include "game/BoardView.h"
#include "writers/PictureWriters.h"

#include <QBackingStore>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What the screen shows of a window: its backing store, in device pixels.
QImage ScreenImage(QWidget& window) {
    QCoreApplication::processEvents();
    const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// A control's device pixels in its window: from its corner to its far corner, each rounded.
QRect DeviceRect(const QWidget& control, double ratio) {
    const QPoint at = control.mapTo(control.window(), QPoint(0, 0));
    auto round = [ratio](int v) { return int(std::floor(v * ratio + 0.5)); };
    return QRect(QPoint(round(at.x()), round(at.y())),
                 QPoint(round(at.x() + control.width()) - 1, round(at.y() + control.height()) - 1));
}

struct TRun {
    QRgb Colour;
    int Length;
};

// The runs of equal colour from p on, step by step, at most count pixels.
std::vector<TRun> Runs(const QImage& image, QPoint p, QPoint step, int count) {
    std::vector<TRun> runs;
    for (int i = 0; i < count && image.rect().contains(p); ++i, p += step) {
        const QRgb c = image.pixel(p) & 0xFFFFFF;
        if (runs.empty() || runs.back().Colour != c)
            runs.push_back({c, 0});
        ++runs.back().Length;
    }
    return runs;
}

QRgb Rgb(TColor c) {
    return (uint32_t(ColorRed(c)) << 16) | (uint32_t(ColorGreen(c)) << 8) | ColorBlue(c);
}

// The width of a one-pixel line at the ratio: the ratio rounded, at least 1.
int LineWidth(double ratio) {
    return std::max(1, int(std::floor(ratio + 0.5)));
}

class DevicePixelsTest : public TMainFormTest {
  public:
    void SetUp() override {
        MakeScaledForm(Form, Ratio);
        if (HasFatalFailure())
            return;
        Line = LineWidth(Ratio);
    }

    // The two lines met going inward from each side of control, through its middle (or through
    // the given row and column), as (colour, length) runs.
    struct TSides {
        std::vector<TRun> Left, Right, Top, Bottom;
    };
    TSides Sides(const QImage& shot, const QWidget& control, int row = -1, int column = -1) const {
        const QRect r = DeviceRect(control, Ratio);
        const int y = row >= 0 ? row : r.center().y();
        const int x = column >= 0 ? column : r.center().x();
        const int n = 4 * Line;
        return {Runs(shot, {r.left(), y}, {1, 0}, n), Runs(shot, {r.right(), y}, {-1, 0}, n),
                Runs(shot, {x, r.top()}, {0, 1}, n), Runs(shot, {x, r.bottom()}, {0, -1}, n)};
    }

    std::unique_ptr<TMainForm> Form;
    double Ratio = 1;
    int Line = 1;
};

// Two lines of the given colours, each Line pixels wide, then something else.
void ExpectTwoLines(const std::vector<TRun>& runs, QRgb outer, QRgb inner, int line,
                    const char* side) {
    SCOPED_TRACE(side);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].Colour, outer);
    EXPECT_EQ(runs[0].Length, line);
    EXPECT_EQ(runs[1].Colour, inner);
    EXPECT_EQ(runs[1].Length, line);
}

} // namespace

TEST_F(DevicePixelsTest, BevelsGroupBoxesAndTheGaugeHaveLinesOfOneWidthOnEverySide) {
    Form->GgPercent->SetProgress(0);
    const QImage shot = ScreenImage(*Form);
    const QRgb light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);

    // The play time: a raised bevel round a lowered one.
    const TSides time = Sides(shot, *Form->PnlGameTime);
    ExpectTwoLines(time.Left, light, dark, Line, "time, left");
    ExpectTwoLines(time.Top, light, dark, Line, "time, top");
    ExpectTwoLines(time.Right, dark, light, Line, "time, right");
    ExpectTwoLines(time.Bottom, dark, light, Line, "time, bottom");
    // The tool panel: a lowered bevel round a raised one.
    const TSides tools =
        Sides(shot, *Form->PnlTools, -1, DeviceRect(*Form->PnlTools, Ratio).left() + 2 * Line + 2);
    ExpectTwoLines(tools.Left, dark, light, Line, "tools, left");
    ExpectTwoLines(tools.Top, dark, light, Line, "tools, top");
    ExpectTwoLines(tools.Right, light, dark, Line, "tools, right");
    ExpectTwoLines(tools.Bottom, light, dark, Line, "tools, bottom");

    // The preview: a raised bevel round a lowered one, both whole where the picture inside
    // reaches the panel's edge (the picture fills the preview's height).
    const TSides preview = Sides(shot, *Form->PnlPreview);
    ExpectTwoLines(preview.Top, light, dark, Line, "preview, top");
    ExpectTwoLines(preview.Bottom, dark, light, Line, "preview, bottom");
    ExpectTwoLines(preview.Left, light, dark, Line, "preview, left");
    ExpectTwoLines(preview.Right, dark, light, Line, "preview, right");

    // The group boxes: a shadow line with a highlight line inside it; right and bottom the
    // highlight is outside. The top line is met below the caption's half height, right of it.
    for (TGroupBox* box : {Form->GrBoxOptions, Form->GrBoxGameStatistic}) {
        SCOPED_TRACE(box->accessibleName().toStdString());
        const QRect r = DeviceRect(*box, Ratio);
        const TSides sides = Sides(shot, *box, -1, r.right() - 3 * Line);
        ExpectTwoLines(sides.Left, dark, light, Line, "left");
        ExpectTwoLines(sides.Right, light, dark, Line, "right");
        ExpectTwoLines(sides.Bottom, light, dark, Line, "bottom");
        // Down from the box's top: the panel's face, then the two lines.
        const std::vector<TRun> down =
            Runs(shot, {r.right() - 3 * Line, r.top()}, {0, 1}, r.height() / 2);
        ASSERT_GE(down.size(), 3u);
        ExpectTwoLines({down.begin() + 1, down.end()}, dark, light, Line, "top");
    }

    // The gauge: one black line round white, away from its centred text.
    const QRect gauge = DeviceRect(*Form->GgPercent, Ratio);
    const TSides g =
        Sides(shot, *Form->GgPercent, gauge.top() + 2 * Line + 1, gauge.left() + 4 * Line + 1);
    for (const auto& [runs, side] : {std::pair{g.Left, "left"}, std::pair{g.Right, "right"},
                                     std::pair{g.Top, "top"}, std::pair{g.Bottom, "bottom"}}) {
        SCOPED_TRACE(side);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_EQ(runs[0].Colour, 0u);
        EXPECT_EQ(runs[0].Length, Line);
        EXPECT_EQ(runs[1].Colour, 0xFFFFFFu);
    }
}

TEST_F(DevicePixelsTest, TheGaugeIsRepaintedWholeAfterAChangeOfSize) {
    Form->GgPercent->SetProgress(37);
    for (QToolButton* button : {Form->SBtnSmallWnd, Form->SBtnBigWnd, Form->SBtnSmallWnd}) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        // What the screen shows of the gauge is what the gauge paints afresh.
        const QImage shot = ScreenImage(*Form);
        const QRect r = DeviceRect(*Form->GgPercent, Ratio);
        // The whole window painted afresh, so that every control has its place on the pixels.
        const QImage fresh = Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(fresh.size(), shot.size());
        int wrong = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                wrong += (shot.pixel(x, y) & 0xFFFFFF) != (fresh.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0) << button->accessibleName().toStdString();
        // The black ring is whole.
        for (int x = r.left(); x <= r.right(); ++x) {
            EXPECT_EQ(shot.pixel(x, r.top()) & 0xFFFFFF, 0u) << x;
            EXPECT_EQ(shot.pixel(x, r.bottom()) & 0xFFFFFF, 0u) << x;
        }
    }
}

TEST_F(DevicePixelsTest, TheWindowKeepsItsWidthThroughTheSizes) {
    const int first = ScreenImage(*Form).width();
    EXPECT_EQ(first, int(std::floor(Form->width() * Ratio + 0.5)));
    for (QToolButton* button :
         {Form->SBtnSmallWnd, Form->SBtnBigWnd, Form->SBtnSmallWnd, Form->SBtnBigWnd}) {
        QTest::mouseClick(button, Qt::LeftButton);
        const QImage shot = ScreenImage(*Form);
        EXPECT_EQ(shot.width(), int(std::floor(Form->width() * Ratio + 0.5)));
        EXPECT_EQ(shot.height(), int(std::floor(Form->height() * Ratio + 0.5)));
    }
    EXPECT_EQ(ScreenImage(*Form).width(), first);
}

// Whether a window manager that honours Qt's resize steps keeps window at its size: Qt asks for
// steps of one logical pixel in device pixels (rounded) from the base size in device pixels, each
// side rounded from logical times the ratio; the window's device size must lie a whole number of
// steps from the base.
::testing::AssertionResult SizeKeptByTheManager(const QWidget& window, double ratio) {
    if (ratio == 1.0)
        return ::testing::AssertionSuccess(); // no steps asked for
    const int step = qRound(ratio);
    const QSize size = window.size() * ratio, base = window.baseSize() * ratio;
    if ((size.width() - base.width()) % step != 0 || (size.height() - base.height()) % step != 0)
        return ::testing::AssertionFailure()
               << size.width() << " x " << size.height() << " device pixels, base " << base.width()
               << " x " << base.height() << ", steps of " << step;
    return ::testing::AssertionSuccess();
}

TEST_F(DevicePixelsTest, AWindowManagerKeepsEveryWindowAtItsSize) {
    EXPECT_TRUE(SizeKeptByTheManager(*Form, Ratio));
    // Big, small and big again: at 1.5 the big window is 1511 device pixels wide, an odd number.
    for (QToolButton* button : {Form->SBtnSmallWnd, Form->SBtnBigWnd}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(SizeKeptByTheManager(*Form, Ratio)) << button->accessibleName().toStdString();
    }
    // The dialogs are of one size too.
    bool shown = false;
    Dialogs.OnModal = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(SizeKeptByTheManager(dialog, Ratio));
        shown = true;
        return mrCancel;
    };
    Form->BtnNGameFrmClick();
    EXPECT_TRUE(shown);
}

TEST_F(DevicePixelsTest, GlyphsAreDrawnAtTheScreensRatio) {
    // Each glyph's pixmap for the screen has the screen's pixels, not 16 x 16 enlarged.
    for (QToolButton* button : {Form->SBtnBigWnd, Form->SBtnSmallWnd, Form->SBtnHelp,
                                Form->SBtnAbout, Form->BBtnLeft, Form->BBtnUp}) {
        const QPixmap pixmap = button->icon().pixmap(QSize(16, 16), Ratio);
        EXPECT_EQ(pixmap.width(), int(std::ceil(16 * Ratio)));
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), Ratio);
    }
    // The big window's frame on the screen: across its left edge the step from the button's
    // face to the dark line is taken in one device pixel at every ratio.
    const QImage shot = ScreenImage(*Form);
    const QRect button = DeviceRect(*Form->SBtnBigWnd, Ratio);
    const int y = button.center().y();
    std::vector<int> grey;
    for (int x = button.left() + 2 * Line; x < button.center().x(); ++x)
        grey.push_back(qGray(shot.pixel(x, y)));
    const int darkest = *std::min_element(grey.begin(), grey.end());
    const int face = grey.front();
    ASSERT_GT(face - darkest, 100);
    int steepest = 0, spread = 0;
    for (size_t i = 1; i < grey.size(); ++i) {
        steepest = std::max(steepest, grey[i - 1] - grey[i]);
        spread += grey[i] < face - 8 && grey[i] > darkest + 8 && grey[i] < grey[i - 1];
    }
    EXPECT_GE(double(steepest) / (face - darkest), 0.9);
    EXPECT_EQ(spread, 0);
    // And from the dark line to the window's white inside, again in one device pixel: the line
    // is whole device pixels wide.
    const size_t line = size_t(std::min_element(grey.begin(), grey.end()) - grey.begin());
    int greys = 0;
    for (size_t i = line + 1; i < grey.size() && grey[i] < 245; ++i)
        greys += grey[i] > darkest + 8;
    EXPECT_EQ(greys, 0) << "the line's inner edge is spread";
    // The line is as wide as every other line of the window.
    EXPECT_EQ(std::count_if(grey.begin(), grey.end(), [&](int g) { return g <= darkest + 8; }),
              Line);
}

namespace {

// A picture of w x h whose pixels are never white, so that white on the board is a gap.
TFastDIB NoWhitePicture(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y, RGBColor(uint8_t(40 + x * 180 / w), uint8_t(40 + y * 180 / h), 90));
    return dib;
}

} // namespace

TEST_F(DevicePixelsTest, TheBoardsFrameIsWholeAndItsGapsAreOfOneWidth) {
    // A 3:2 picture reaches the area's sides, a square one its top and bottom.
    for (const QSize size : {QSize(1500, 1000), QSize(1000, 1000), QSize(1600, 900)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const std::string file = Dir.Write("p" + std::to_string(size.width()) + ".bmp",
                                           EncodeBmp(NoWhitePicture(size.width(), size.height())));
        Form->StartGame(file, 30, 8, 6);
        Arrange(*Form);
        const QImage shot = ScreenImage(*Form);
        const QRect area = DeviceRect(*Form->ImgMain, Ratio);
        const TRect& b = Form->View().Device().BoardRect();
        const QRect board(area.left() + b.Left, area.top() + b.Top, b.Width(), b.Height());
        const int n = 2 * Line + 2;
        const QRgb dark = Rgb(clFrameDark), light = Rgb(clFrameLight);
        // Outward from the board, on every side: the frame's two lines, inside the area.
        const int midX = board.center().x(), midY = board.center().y();
        const std::vector<TRun> left = Runs(shot, {board.left() - 1, midY}, {-1, 0}, n);
        const std::vector<TRun> top = Runs(shot, {midX, board.top() - 1}, {0, -1}, n);
        const std::vector<TRun> right = Runs(shot, {board.right() + 1, midY}, {1, 0}, n);
        const std::vector<TRun> bottom = Runs(shot, {midX, board.bottom() + 1}, {0, 1}, n);
        ExpectTwoLines(left, dark, light, Line, "left");
        ExpectTwoLines(top, dark, light, Line, "top");
        ExpectTwoLines(right, light, dark, Line, "right");
        ExpectTwoLines(bottom, light, dark, Line, "bottom");
        EXPECT_GE(board.left() - 2 * Line, area.left());
        EXPECT_GE(board.top() - 2 * Line, area.top());
        EXPECT_LE(board.right() + 2 * Line, area.right());
        EXPECT_LE(board.bottom() + 2 * Line, area.bottom());

        // Across the first row and down the first column of cells: every gap is white and
        // Line pixels wide.
        const int cellW = Form->View().Device().CellWidth();
        const int cellH = Form->View().Device().CellHeight();
        const std::vector<TRun> across =
            Runs(shot, {board.left(), board.top() + cellH / 2}, {1, 0}, board.width());
        const std::vector<TRun> down =
            Runs(shot, {board.left() + cellW / 2, board.top()}, {0, 1}, board.height());
        for (const auto& [runs, cells] : {std::pair{across, 8}, std::pair{down, 6}}) {
            int gaps = 0;
            for (const TRun& run : runs)
                if (run.Colour == 0xFFFFFFu) {
                    EXPECT_EQ(run.Length, Line);
                    ++gaps;
                }
            EXPECT_EQ(gaps, cells - 1);
        }
    }
}
