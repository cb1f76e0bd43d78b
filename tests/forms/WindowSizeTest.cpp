// The sizes of the board area: the big and small modes chosen with the two size buttons, and the
// compact layout of narrow screens.

#include "MainFormFixture.h"

#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"
#include "writers/PictureWriters.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCols = 8;
constexpr int kRows = 6;

// A picture of 8 x 6 cells of 100 x 100 pixels: the big board area shows it unscaled, the small
// one only shrunk.
class WindowSizeTest : public ::testing::Test {
  protected:
    WindowSizeTest()
        : Picture(Dir.Write("cells.bmp", EncodeBmp(CellPicture(kCols, kRows, 100, 100)))),
          Library({Picture}) {}

    // A window opened as the program opens it, on the fixture's screen: shown, then centred with
    // its frame.
    std::unique_ptr<TMainForm> MakeForm() {
        TServices services = TestServices(Dialogs, &Library);
        services.Screen = &Screen;
        auto form = std::make_unique<TMainForm>(services);
        form->show();
        form->CenterOnScreen();
        return form;
    }

    TTempDir Dir;
    std::string Picture;
    TTestLibrary Library;
    TRecordingDialogs Dialogs;
    TScreenOfSize Screen{TestScreen().Size()};
};

// What one size of the board area looks like.
struct TMode {
    QSize Area;
    int MenuLeft;
    QSize Client;
    // The layout of the 800 x 600 picture with gaps.
    int CellSize;
    TRect Board;
};

const TMode kBig = {{813, 613}, 826, {1007, 629}, 100, {3, 4, 810, 609}};
const TMode kSmall = {{650, 500}, 663, {844, 516}, 79, {5, 10, 644, 489}};

// Where the window's frame stands when it is centred on the screen: each half an integer division
// rounded towards zero.
QPoint Centred(const QWidget& form, QSize screen) {
    const QSize outer = form.frameGeometry().size();
    return QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}

void ExpectMode(const TMainForm& form, const TMode& mode, QSize screen) {
    EXPECT_EQ(form.ImgMain->geometry(), QRect(QPoint(8, 8), mode.Area));
    EXPECT_EQ(form.PnlMenu->geometry(), QRect(mode.MenuLeft, 8, 173, mode.Area.height()));
    EXPECT_EQ(form.size(), mode.Client);
    EXPECT_EQ(form.minimumSize(), mode.Client);
    EXPECT_EQ(form.maximumSize(), mode.Client);
    EXPECT_EQ(form.frameGeometry().topLeft(), Centred(form, screen));
    EXPECT_EQ(form.View().AreaWidth(), mode.Area.width());
    EXPECT_EQ(form.View().AreaHeight(), mode.Area.height());
    EXPECT_EQ(form.View().CellWidth(), mode.CellSize);
    EXPECT_EQ(form.View().CellHeight(), mode.CellSize);
    const TRect& board = form.View().BoardRect();
    EXPECT_EQ(board.Left, mode.Board.Left);
    EXPECT_EQ(board.Top, mode.Board.Top);
    EXPECT_EQ(board.Right, mode.Board.Right);
    EXPECT_EQ(board.Bottom, mode.Board.Bottom);
}

TEST_F(WindowSizeTest, TheSizeButtonsSwitchBetweenBigAndSmall) {
    auto form = MakeForm();
    const QSize screen(1280, 1024);
    ASSERT_NO_FATAL_FAILURE(ExpectMode(*form, kBig, screen));
    Arrange(*form, {{MakeCellId(0, 0), MakeCellId(7, 5)}, {MakeCellId(3, 1), MakeCellId(4, 2)}});
    const TArrangement arrangement = ModelArrangement(form->Board());
    ASSERT_EQ(ShownArrangement(*form), arrangement);
    const int progress = form->GgPercent->Progress();

    struct TStep {
        const char* Name;
        QToolButton* TMainForm::*Button;
        const TMode* Mode;
    };
    const TStep steps[] = {
        {"small", &TMainForm::SBtnSmallWnd, &kSmall},
        {"small again", &TMainForm::SBtnSmallWnd, &kSmall},
        {"big", &TMainForm::SBtnBigWnd, &kBig},
        {"big again", &TMainForm::SBtnBigWnd, &kBig},
        {"small once more", &TMainForm::SBtnSmallWnd, &kSmall},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        QTest::mouseClick((*form).*s.Button, Qt::LeftButton);
        ExpectMode(*form, *s.Mode, screen);
        EXPECT_TRUE(((*form).*s.Button)->isChecked());
        EXPECT_NE(form->SBtnBigWnd->isChecked(), form->SBtnSmallWnd->isChecked());
        // The same game, shown at the new size.
        EXPECT_EQ(ModelArrangement(form->Board()), arrangement);
        EXPECT_EQ(ShownArrangement(*form), arrangement);
        EXPECT_TRUE(form->InPlay());
        EXPECT_TRUE(form->TmrGameTime->isActive());
        EXPECT_EQ(form->GgPercent->Progress(), progress);
        EXPECT_TRUE(form->ChBoxShowCells->isChecked());
        EXPECT_EQ(form->View().Gap(), 1);
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(WindowSizeTest, OnlyAChangeOfSizeReadsThePictureAgain) {
    auto form = MakeForm();
    const TArrangement arrangement = ModelArrangement(form->Board());
    const TFastDIB bigSurface = CopyOf(form->Surface());
    ASSERT_EQ(std::remove(Picture.c_str()), 0);

    // The button that is down changes nothing, so the missing file goes unnoticed.
    QTest::mouseClick(form->SBtnBigWnd, Qt::LeftButton);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(form->size(), kBig.Client);
    EXPECT_TRUE(SameSurface(form->Surface(), bigSurface));

    // The other one resizes the window, then fails to read the picture.
    QTest::mouseClick(form->SBtnSmallWnd, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              QStringLiteral("Cannot open file %1.").arg(QString::fromStdString(Picture)));
    EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
    EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(form->ImgMain->size(), kSmall.Area);
    EXPECT_EQ(form->PnlMenu->geometry(), QRect(kSmall.MenuLeft, 8, 173, 500));
    EXPECT_EQ(form->size(), kSmall.Client);
    // The board area is left empty, the game as it was.
    int otherPixels = 0;
    for (int y = 0; y < kSmall.Area.height(); ++y)
        for (int x = 0; x < kSmall.Area.width(); ++x)
            otherPixels += form->Surface().Pixel(x, y) != clQdrWindow;
    EXPECT_EQ(otherPixels, 0);
    EXPECT_EQ(ModelArrangement(form->Board()), arrangement);
    EXPECT_EQ(form->PictureFile(), Picture);
    EXPECT_TRUE(form->InPlay());
    EXPECT_TRUE(form->TmrGameTime->isActive());

    // The game goes on without a new failure: one step up, undone here on the model.
    QTest::mouseClick(form->BtnStepUp, Qt::LeftButton);
    EXPECT_NE(ModelArrangement(form->Board()), arrangement);
    form->Board().ShiftPieces(0, 1);
    EXPECT_EQ(ModelArrangement(form->Board()), arrangement);
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

TEST_F(WindowSizeTest, WithoutGapsTheSmallAreaIsLaidOutWithoutThem) {
    auto form = MakeForm();
    form->ChBoxShowCells->click();
    ASSERT_FALSE(form->ChBoxShowCells->isChecked());
    QTest::mouseClick(form->SBtnSmallWnd, Qt::LeftButton);
    // 800 x 600 fitted into 646 x 496: 646 x 484, cells of 80.
    EXPECT_EQ(form->View().Gap(), 0);
    EXPECT_EQ(form->View().CellWidth(), 80);
    EXPECT_EQ(form->View().CellHeight(), 80);
    const TRect& board = form->View().BoardRect();
    EXPECT_EQ(QRect(board.Left, board.Top, board.Width(), board.Height()), QRect(5, 10, 640, 480));
    EXPECT_EQ(ShownArrangement(*form), ModelArrangement(form->Board()));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(WindowSizeTest, AWindowLargerThanTheScreenIsCentredWithHalvesRoundedTowardZero) {
    // Opened on a large screen (a low one would give it the compact layout), then the screen
    // shrinks under it.
    auto form = MakeForm();
    const QSize screen(1100, 501);
    Screen.Set(screen);
    for (QToolButton* button : {form->SBtnSmallWnd, form->SBtnBigWnd}) {
        SCOPED_TRACE(button->toolTip().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        const int overhang = screen.height() - form->frameGeometry().height();
        ASSERT_LT(overhang, 0);
        EXPECT_EQ(form->frameGeometry().topLeft(), Centred(*form, screen));
        // An odd overhang tells a half rounded towards zero from one rounded down.
        if (overhang % 2 != 0) {
            EXPECT_EQ(form->frameGeometry().top(), -((-overhang) / 2));
        }
    }
}

TEST_F(WindowSizeTest, NarrowAndLowScreensGetTheCompactLayout) {
    struct TCase {
        QSize Screen;
        bool Compact;
        // What the desktop's panels leave of the screen; the whole screen when empty.
        QSize Available = {};
    };
    // Low screens: the big window, 629 pixels high, with its frame (40 pixels are kept for it)
    // would have its title bar above the screen. The height that counts is what the panels leave.
    const TCase cases[] = {
        {{800, 600}, true},
        {{1023, 768}, true},
        {{1024, 768}, false},
        {{1024, 600}, true},
        {{1093, 614}, true},
        {{1097, 617}, true},
        {{1280, 668}, true},
        {{1280, 669}, false},
        {{1280, 720}, false},
        {{1280, 800}, true, {1280, 668}},
        {{1280, 800}, false, {1280, 669}},
        {{1280, 1024}, true, {1280, 600}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Screen.width()) + " x " + std::to_string(c.Screen.height()) +
                     ", available height " + std::to_string(c.Available.height()));
        Screen.Set(c.Screen, c.Available);
        auto form = MakeForm();
        const QSize area = c.Compact ? QSize(600, 450) : kBig.Area;
        const QSize client = c.Compact ? QSize(794, 466) : kBig.Client;
        EXPECT_EQ(form->ImgMain->geometry(), QRect(QPoint(8, 8), area));
        EXPECT_EQ(form->PnlMenu->geometry(), QRect(area.width() + 13, 8, 173, area.height()));
        EXPECT_EQ(form->size(), client);
        EXPECT_EQ(form->SBtnBigWnd->isHidden(), c.Compact);
        EXPECT_EQ(form->SBtnSmallWnd->isHidden(), c.Compact);
        EXPECT_EQ(form->GrBoxMoveCells->isHidden(), c.Compact);
        EXPECT_EQ(form->GrBoxSmallMoveCells->isHidden(), !c.Compact);
        EXPECT_FALSE(form->SBtnHelp->isHidden());
        EXPECT_FALSE(form->SBtnAbout->isHidden());
        EXPECT_EQ(form->GrBoxSmallMoveCells->geometry().top(), 158);
        EXPECT_EQ(form->GrBoxSmallMoveCells->height(), 52);
        const int tops[] = {form->BtnNGameFrm->y(), form->GrBoxOptions->y(),
                            form->GrBoxGameStatistic->y(), form->PnlTools->y()};
        const int compactTops[] = {129, 211, 283, 399};
        const int bigTops[] = {131, 259, 331, 447};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tops[i], c.Compact ? compactTops[i] : bigTops[i]) << i;
        EXPECT_EQ(form->frameGeometry().topLeft(), Centred(*form, c.Screen));
        if (c.Compact) {
            // The lowest control of the menu still lies inside it.
            EXPECT_LE(form->PnlTools->geometry().bottom() + 1, 450);
        }
        // The first game is laid out in the area it got.
        const TRect& board = form->View().BoardRect();
        EXPECT_GE(board.Left, 2);
        EXPECT_GE(board.Top, 2);
        EXPECT_LE(board.Right, area.width() - 2);
        EXPECT_LE(board.Bottom, area.height() - 2);
        EXPECT_EQ(ShownArrangement(*form), ModelArrangement(form->Board()));
        EXPECT_TRUE(form->InPlay());
        EXPECT_TRUE(Dialogs.Messages.empty());
    }
}

} // namespace
