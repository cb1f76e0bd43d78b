#pragma once
// The main window: the board area on the left, the menu panel on the right with the preview, the
// new-game button, the step buttons, the options, the gauge, the play time and the tool buttons.
// It holds the board and the game, owns the picture buffers and runs the game flow.

#include "forms/Services.h"
#include "game/Board.h"
#include "game/BoardView.h"
#include "pictures/FastDib.h"

#include <QWidget>

#include <exception>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class TBevelPanel;
class TGauge;
class TGroupBox;
class TImageControl;

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    // services serve this window and every window it opens; what they point to outlives them.
    explicit TMainForm(TServices services, QWidget* parent = nullptr);

    // The controls, in the order of the window's description.
    TBevelPanel* PnlMenu;
    TBevelPanel* PnlPreview;
    TImageControl* ImgPreview;
    TImageControl* ImgMain;
    QPushButton* BtnNGameFrm;
    TGroupBox* GrBoxMoveCells;
    QPushButton* BtnStepDown;
    QPushButton* BtnStepLeft;
    QPushButton* BtnStepRight;
    QPushButton* BtnStepUp;
    QTimer* TmrGameTime;
    TGroupBox* GrBoxGameStatistic;
    TGauge* GgPercent;
    TBevelPanel* PnlGameTime;
    QLabel* Label1;
    QLabel* Label2;
    TBevelPanel* PnlTools;
    QToolButton* SBtnBigWnd;
    QToolButton* SBtnSmallWnd;
    QToolButton* SBtnHelp;
    QToolButton* SBtnAbout;
    TGroupBox* GrBoxOptions;
    QCheckBox* ChBoxShowCells;
    QCheckBox* ChBoxShowIncrCells;
    TGroupBox* GrBoxSmallMoveCells;
    QToolButton* BBtnLeft;
    QToolButton* BBtnUp;
    QToolButton* BBtnRight;
    QToolButton* BBtnDown;

    // --- Game flow ---
    void StartGame(const std::string& fileName, uint8_t percent, uint8_t colCount,
                   uint8_t rowCount);
    void UpdateProgress();
    void EnableMoveControls(bool enable);
    // Lays the board out anew, or repaints its pieces; nothing without a board.
    void LayoutBoard();
    void DrawBoard();
    // Ends a drag in progress without a drop and shows its piece back in its own cell. Every
    // change of the board and every modal window comes through here first.
    void CancelDrag();

    // --- Handlers ---
    void ImgMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ImgMainMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void ImgMainMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ChBoxShowIncrCellsClick();
    void BtnStepUpClick();
    void BtnStepRightClick();
    void BtnStepDownClick();
    void BtnStepLeftClick();
    void TmrGameTimeTimer();
    void ChBoxShowCellsClick();
    void BtnNGameFrmClick();
    void SBtnHelpClick();
    void SBtnAboutClick();
    void SBtnBigWndClick();
    void SBtnSmallWndClick();
    // F1 opens the help window from anywhere in the window, whatever modifiers are held.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // --- Window sizes ---
    // Gives the board area a new size, re-centres the window around it, reads the picture again
    // and lays the board out anew.
    void ResizeBoardArea(int width, int height);
    // The compact layout of screens narrower than 1024 pixels.
    void UseCompactLayout();

    // Puts the window in the middle of the primary screen, frame included.
    void CenterOnScreen();

    // True when the start-up found no picture and asked the program to end.
    bool Terminated() const { return FTerminated; }

    // What tests and the windows around it read.
    const TServices& Services() const { return FServices; }
    bool InPlay() const { return FInPlay; }
    const std::string& PictureFile() const { return FPictureFile; }
    const TBoard& Board() const { return FBoard; }
    TBoard& Board() { return FBoard; }
    const TBoardView& View() const { return FView; }
    const TFastDIB& Surface() const { return FView.Surface(); }
    const TFastDIB& PreviewSurface() const;
    const TBoardPicture& PictureDib() const { return FPictureDib; }
    // Sets when the game started on the steady clock, so that tests can let time pass.
    void SetStartTime(int64_t steadyMilliseconds) { FStartTime = steadyMilliseconds; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter on a focused button presses it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void FormCreate();
    void StartupChoice();
    // The preview of a picture of width x height pixels fitted from source (the picture as read,
    // or the board's device picture made from it), or the error the fit raised.
    struct TPreparedPreview {
        TFastDIB Picture;
        TDeviceArea Area;
        std::exception_ptr Error;
    };
    TPreparedPreview PreparePreview(int width, int height, const TFastDIB& source) const;
    // Lays out the board and draws the preview from the picture just read.
    void LayoutBoardAndPreview();
    // Draws the prepared preview centred on the window's colour, or raises its error.
    void ShowPreview(TPreparedPreview& preview);
    // Lays out and paints board and preview again when the screen's ratio changed.
    void AdoptScreenRatio();
    // Shifts the arrangement by one cell, repaints and updates the progress.
    void StepPieces(int8_t dCol, int8_t dRow);
    // Reads the picture into FPictureDib (unchanged when that fails) as the board's new one, for a
    // board of colCount x rowCount cells, only as large as the board shows it.
    void ReadPicture(const std::string& fileName, int colCount, int rowCount);
    // A board and a picture are there to lay out and paint.
    bool HasBoard() const;

    TServices FServices;
    bool FInPlay = false;
    int64_t FStartTime = 0;
    std::string FPictureFile;
    TFastDIB FPreviewDib;
    // The board's picture: as read, then fitted (or made at the device size) by each layout.
    TBoardPicture FPictureDib;
    TBoard FBoard{FServices.Random};
    // Gap, cell size, board rectangle, the board's surface and the carried piece. It paints the
    // board and the picture declared above it.
    TBoardView FView{FBoard, FPictureDib};
    bool FTerminated = false;
};
