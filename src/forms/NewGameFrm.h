#pragma once
// The new-game dialog: the picture (from the library, with a preview, or added from disk), the
// shuffle percentage and the grid size of the next game.

#include "forms/Services.h"
#include "forms/widgets/ModalForm.h"
#include "pictures/FastDib.h"

#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class TBevelPanel;
class TGroupBox;
class TImageControl;
class TOpenPictureDialog;
class TPreviewLoader;
struct TPreviewResult;

class TNewGameForm : public TModalForm {
    Q_OBJECT
  public:
    explicit TNewGameForm(TServices services, QWidget* parent = nullptr);
    ~TNewGameForm() override;

    TGroupBox* GrBoxPreview;
    TBevelPanel* PnlPreview;
    TImageControl* ImgPreview;
    TGroupBox* GrBoxSelImage;
    QListWidget* LstBoxFiles;
    QPushButton* BtnAddNewFName;
    TGroupBox* GrBoxSetPercent;
    QLabel* Label1;
    QSlider* TrBarPercent;
    QLabel* LblMinPercent;
    QLabel* LblMaxPercent;
    TBevelPanel* PnlPercent;
    TGroupBox* GrBoxCellCount;
    QLabel* Label2;
    QSlider* TrBarColCount;
    QLabel* Label4;
    QLabel* Label5;
    TBevelPanel* PnlColCount;
    QLabel* Label3;
    QSlider* TrBarRowCount;
    QLabel* Label6;
    QLabel* Label7;
    TBevelPanel* PnlRowCount;
    QPushButton* BtnNewGame;
    QPushButton* BtnCancel;
    TOpenPictureDialog* OpenPctDlg;

    // What the caller reads after an OK close.
    const std::string& SelectedFile() const { return FSelectedFile; }

    void LstBoxFilesClick();
    void BtnAddNewFNameClick();
    void TrBarPercentChange();
    void TrBarColCountChange();
    void TrBarRowCountChange();
    void BtnNewGameClick();

    const TServices& Services() const { return FServices; }
    // The preview as it is shown.
    const TFastDIB& PreviewSurface() const;
    // The selected row's preview is still being read.
    bool PreviewPending() const;

  private:
    void CreateControls();
    void FormCreate();
    void FillFileList();
    // Selects a row from code; unlike the player's choice it raises nothing.
    void SelectRow(int row);
    // Draws the preview again at a new screen ratio.
    void ImgPreviewRatioChange();
    // A preview read for the selected row, shown, or its error raised.
    void ShowRowPreview(TPreviewResult& result);

    TServices FServices;
    TPreviewLoader* FLoader = nullptr;

    TFastDIB FPreviewDib;
    std::string FSelectedFile;
};
