#pragma once
// A main window playing a picture of 8 x 6 cells of 50 x 50 pixels, each cell in its own colour,
// so that the arrangement on the board can be set through the board and read back from the
// board surface. On the big board area the board lies at (203, 154, 610, 459) with gaps.

#include "FormsFixture.h"

#include "forms/MainFrm.h"

#include <QPoint>

#include <memory>
#include <string>
#include <vector>

// The home cell shown in each cell, indexed by column * rows + row of the cell and holding
// column * rows + row of the home cell; -1 where a cell shows no home region (white, a red ring).
using TArrangement = std::vector<int>;

// What the surface shows at the centre of every cell of the current layout.
TArrangement ShownArrangement(const TMainForm& form);
// Where the board model puts every piece.
TArrangement ModelArrangement(const TBoard& board);
// Every piece at home.
TArrangement AssembledArrangement(int cols, int rows);
// The arrangement with the contents of two cells exchanged.
TArrangement Exchanged(TArrangement a, int rows, TCellId first, TCellId second);

// Puts every piece home, then exchanges the pieces standing in the listed pairs of cells, and
// repaints the board; the gauge is left as it was.
void Arrange(TMainForm& form, const std::vector<std::pair<TCellId, TCellId>>& swaps = {});

// True when every pixel of the surface equals the other's.
bool SameSurface(const TFastDIB& a, const TFastDIB& b);
// A copy of the surface to compare with later.
TFastDIB CopyOf(const TFastDIB& dib);
// The number of pure red pixels inside the rectangle.
int RedPixels(const TFastDIB& dib, const TRect& r);

// Mouse events on the board area. Moves are sent as events of their own, with the left button
// held, so that every coordinate (also (0, 0) and points outside the area) arrives as given.
void PressOn(TMainForm& form, QPoint p, Qt::MouseButton button = Qt::LeftButton);
void MoveTo(TMainForm& form, QPoint p, Qt::MouseButtons held = Qt::LeftButton);
void ReleaseAt(TMainForm& form, QPoint p, Qt::MouseButton button = Qt::LeftButton);

class TMainFormTest : public ::testing::Test {
  protected:
    TMainFormTest();
    ~TMainFormTest() override;

    // The fixture's library and dialogs, the clock-seeded generator.
    TServices Services() { return TestServices(Dialogs, &Library); }
    // A fresh window on the fixture's services; the first game starts in it.
    std::unique_ptr<TMainForm> MakeForm();
    // A fresh window shown on the screen, and its device pixel ratio, which in a run with
    // QT_SCALE_FACTOR is the factor asked for (a fatal failure otherwise).
    void MakeScaledForm(std::unique_ptr<TMainForm>& form, double& ratio);

    TTempDir Dir;
    // The 400 x 300 cell picture.
    std::string Picture;
    TTestLibrary Library;
    TRecordingDialogs Dialogs;
};
