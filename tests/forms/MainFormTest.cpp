/*
 * Checks the main window as it is constructed, on a library the fixture builds in a temporary
 * directory. With one picture of 8 x 6 cells of 50 x 50 pixels listed, the first game must start
 * in the constructor, with no message, the clock running, the step buttons enabled and the board
 * placed. With an empty library, the constructor must show a single error box and leave the window
 * terminated with an empty board.
 */
#include "FormsFixture.h"

#include "forms/MainFrm.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "writers/PictureWriters.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace {

class MainFormTest : public ::testing::Test {
  protected:
    // The picture must be written before the library is built from its path. Members start in
    // declaration order (Dir, Picture, Library), so this order holds.
    MainFormTest()
        : Picture(Dir.Write("cells.bmp", EncodeBmp(CellPicture(8, 6, 50, 50)))),
          Library({Picture}) {}

    TTempDir Dir;
    std::string Picture;
    TTestLibrary Library;
    TRecordingDialogs Dialogs;
};

} // namespace

TEST_F(MainFormTest, TheFirstGameStartsAtOnce) {
    TMainForm form(TestServices(Dialogs, &Library));
    EXPECT_FALSE(form.Terminated());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(form.InPlay());
    EXPECT_EQ(form.PictureFile(), Picture);
    EXPECT_EQ(form.Board().ColCount(), 8);
    EXPECT_EQ(form.Board().RowCount(), 6);
    // The first game is shuffled so that at most 30 percent of the pieces stand at home.
    EXPECT_LE(form.Board().CorrectPercent(), 30);
    EXPECT_EQ(form.GgPercent->Progress(), form.Board().CorrectPercent());
    EXPECT_EQ(form.PnlGameTime->Caption(), QStringLiteral("0:00:00"));
    EXPECT_TRUE(form.TmrGameTime->isActive());
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.BtnStepUp, form.BtnStepRight, form.BtnStepDown,
                                         form.BtnStepLeft, form.ChBoxShowIncrCells})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(form.ChBoxShowCells->isChecked());
    // The board is 407 x 305 pixels. That is 8 cells of 50 pixels plus 7 one-pixel gaps across,
    // and 6 cells plus 5 gaps down.
    EXPECT_EQ(form.View().BoardRect(), (TRect{203, 154, 610, 459}));
}

TEST_F(MainFormTest, NoPicturesEndsTheProgram) {
    TTestLibrary empty;
    // A library with no pictures, so no game can start.
    TMainForm form(TestServices(Dialogs, &empty));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Картинки не найдены"));
    EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
    EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_TRUE(form.Terminated());
    EXPECT_FALSE(form.InPlay());
    EXPECT_TRUE(form.Board().IsEmpty());
}
