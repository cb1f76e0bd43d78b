#include "forms/NewGameFrm.h"

#include "core/DeviceScale.h"
#include "forms/Dialogs.h"
#include "forms/PreviewLoader.h"
#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/FocusCues.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "forms/widgets/PreviewSize.h"
#include "forms/widgets/StdControls.h"
#include "game/Random.h"
#include "pictures/PictureList.h"
#include "pictures/Preview.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// A label that sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(left, top);
    return label;
}

// A caption over a track bar, narrowed where its stand-in font is too wide to keep as much room
// to the right edge of its group box as it has to the left one.
QLabel* MakeCaption(QWidget* parent, const QString& text, int left, int top, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setFont(FittedFont(font, text, parent->width() - 2 * left));
    label->adjustSize();
    label->move(left, top);
    return label;
}

// A horizontal track bar: ticks below at every step from the minimum to the maximum, arrows move
// by 1, Page keys and clicks beside the thumb by 2, in the platform's directions.
QSlider* MakeTrackBar(QWidget* parent, int min, int max, int position, int tick, int left, int top,
                      int width) {
    auto* bar = Place(new TTrackBar(parent), left, top, width, 28);
    bar->setRange(min, max);
    bar->setValue(position);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(tick);
    bar->setSingleStep(1);
    bar->setPageStep(2);
    return bar;
}

TBevelPanel* MakeValuePanel(QWidget* parent, int left, int top, int width, int height) {
    return Place(new TBevelPanel(parent, TBevel::Raised, TBevel::Lowered), left, top, width,
                 height);
}

} // namespace

TNewGameForm::TNewGameForm(TServices services, QWidget* parent)
    : TModalForm(parent, QStringLiteral("Новая игра"), 481, 393), FServices(std::move(services)) {
    CreateControls();
    FormCreate();
}

TNewGameForm::~TNewGameForm() = default;

void TNewGameForm::CreateControls() {
    setObjectName(QStringLiteral("NewGameForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(PixelFont(QStringLiteral("Verdana"), 11));
    const QFont tahoma = PixelFont(QStringLiteral("Tahoma"), 11);

    GrBoxPreview =
        Place(new TGroupBox(QStringLiteral("Предварительный просмотр"), this), 8, 8, 180, 145);
    PnlPreview =
        Place(new TBevelPanel(GrBoxPreview, TBevel::Raised, TBevel::Lowered), 14, 20, 152, 115);
    ImgPreview = Place(new TImageControl(PnlPreview), 2, 2, kPreviewWidth, kPreviewHeight);
    for (QWidget* preview : {static_cast<QWidget*>(PnlPreview), static_cast<QWidget*>(ImgPreview)})
        preview->setAccessibleName(GrBoxPreview->Caption());
    ImgPreview->ShowFilled(clBtnFace);

    GrBoxSelImage =
        Place(new TGroupBox(QStringLiteral("Выберите картинку"), this), 8, 160, 180, 225);
    LstBoxFiles = Place(new TListBox(GrBoxSelImage), 9, 24, 161, 145);
    LstBoxFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    LstBoxFiles->setSortingEnabled(false);
    LstBoxFiles->setUniformItemSizes(true);
    LstBoxFiles->setAccessibleName(GrBoxSelImage->Caption());
    BtnAddNewFName =
        Place(new QPushButton(QStringLiteral("Добавить картинку"), GrBoxSelImage), 8, 184, 153, 25);

    GrBoxSetPercent =
        Place(new TGroupBox(QStringLiteral("Настройка перемешивания"), this), 200, 8, 273, 97);
    Label1 =
        MakeCaption(GrBoxSetPercent, QStringLiteral("Выберите значение перемешивания (проценты)"),
                    16, 30, tahoma);
    TrBarPercent = MakeTrackBar(GrBoxSetPercent, 0, 70, 30, 5, 8, 48, 156);
    TrBarPercent->setAccessibleName(Label1->text());
    LblMinPercent = MakeLabel(GrBoxSetPercent, QStringLiteral("0"), 16, 76);
    LblMaxPercent = MakeLabel(GrBoxSetPercent, QStringLiteral("70"), 146, 76);
    PnlPercent = MakeValuePanel(GrBoxSetPercent, 168, 48, 97, 25);
    // A track bar is heard with the value its panel shows.
    ReadValueFrom(TrBarPercent, PnlPercent);

    GrBoxCellCount = Place(new TGroupBox(QStringLiteral("Настройка количества  ячеек"), this), 200,
                           120, 273, 185);
    Label2 = MakeCaption(GrBoxCellCount, QStringLiteral("Выберите количество ячеек по горизонтали"),
                         16, 30, tahoma);
    TrBarColCount = MakeTrackBar(GrBoxCellCount, 2, 10, 8, 1, 8, 48, 209);
    TrBarColCount->setAccessibleName(Label2->text());
    Label4 = MakeLabel(GrBoxCellCount, QStringLiteral("2"), 16, 76);
    Label5 = MakeLabel(GrBoxCellCount, QStringLiteral("10"), 199, 76);
    PnlColCount = MakeValuePanel(GrBoxCellCount, 224, 48, 41, 25);
    ReadValueFrom(TrBarColCount, PnlColCount);
    Label3 = MakeCaption(GrBoxCellCount, QStringLiteral("Выберите количество ячеек по вертикали"),
                         16, 102, tahoma);
    TrBarRowCount = MakeTrackBar(GrBoxCellCount, 2, 10, 6, 1, 8, 120, 209);
    TrBarRowCount->setAccessibleName(Label3->text());
    Label6 = MakeLabel(GrBoxCellCount, QStringLiteral("2"), 16, 148);
    Label7 = MakeLabel(GrBoxCellCount, QStringLiteral("10"), 199, 148);
    PnlRowCount = MakeValuePanel(GrBoxCellCount, 224, 120, 41, 25);
    ReadValueFrom(TrBarRowCount, PnlRowCount);

    BtnNewGame =
        Place(new QPushButton(QStringLiteral("Начать новую игру"), this), 200, 344, 161, 25);
    BtnNewGame->setEnabled(false);
    BtnCancel = Place(new QPushButton(QStringLiteral("Отмена"), this), 376, 344, 89, 25);
    for (QPushButton* b : {BtnAddNewFName, BtnNewGame, BtnCancel})
        b->setAccessibleName(b->text());

    OpenPctDlg = new TOpenPictureDialog(FServices, this);
    // The rows' previews are read on a worker thread, so that the list answers meanwhile.
    FLoader =
        new TPreviewLoader(this, ImgPreview, FServices.Reader, [this](TPreviewResult& result) {
            Guarded(*FServices.Dialogs, this, [&] { ShowRowPreview(result); });
        });
    // A preview still read when the dialog closes is not shown.
    connect(this, &QDialog::finished, FLoader, &TPreviewLoader::Cancel);

    setTabOrder(LstBoxFiles, BtnAddNewFName);
    setTabOrder(BtnAddNewFName, TrBarPercent);
    setTabOrder(TrBarPercent, TrBarColCount);
    setTabOrder(TrBarColCount, TrBarRowCount);
    setTabOrder(TrBarRowCount, BtnNewGame);
    setTabOrder(BtnNewGame, BtnCancel);

    // The positions above are in place before the handlers are attached, so building the window
    // raises none of them. Track bars report the player's moves only (also when the value stays),
    // the list the player's changes of the selection.
    const auto guarded = [this](auto handler) { return GuardedHandler(this, handler); };
    connect(TrBarPercent, &QSlider::actionTriggered, this,
            guarded(&TNewGameForm::TrBarPercentChange));
    connect(TrBarColCount, &QSlider::actionTriggered, this,
            guarded(&TNewGameForm::TrBarColCountChange));
    connect(TrBarRowCount, &QSlider::actionTriggered, this,
            guarded(&TNewGameForm::TrBarRowCountChange));
    connect(LstBoxFiles, &QListWidget::currentRowChanged, this,
            guarded(&TNewGameForm::LstBoxFilesClick));
    connect(BtnAddNewFName, &QPushButton::clicked, this,
            guarded(&TNewGameForm::BtnAddNewFNameClick));
    connect(BtnNewGame, &QPushButton::clicked, this, [this] {
        Guarded(*FServices.Dialogs, this, [this] { BtnNewGameClick(); });
        done(QDialog::Accepted);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ImgPreview, &TImageControl::RatioChange, this,
            guarded(&TNewGameForm::ImgPreviewRatioChange));
}

void TNewGameForm::FormCreate() {
    FillFileList();
    TRandomSource& random = *FServices.Random;
    random.Randomize();
    if (LstBoxFiles->count() > 0) {
        // The drawn row's preview is read on the worker like every later one, so that the dialog
        // is on the screen at once, however big the picture; its start button waits for it, and a
        // picture that fails is reported when its read ends.
        Guarded(*FServices.Dialogs, this, [&] {
            SelectRow(int(random.Random(uint32_t(LstBoxFiles->count()))));
            LstBoxFilesClick();
        });
    }
    TrBarPercentChange();
    TrBarColCountChange();
    TrBarRowCountChange();
}

void TNewGameForm::FillFileList() {
    const QSignalBlocker blocker(LstBoxFiles);
    LstBoxFiles->clear();
    const TPictureList& pictures = *FServices.Pictures;
    for (int i = 0; i < pictures.Count(); ++i)
        LstBoxFiles->addItem(QString::fromStdString(PictureDisplayName(pictures[i])));
    LstBoxFiles->setCurrentRow(-1);
}

void TNewGameForm::SelectRow(int row) {
    const QSignalBlocker blocker(LstBoxFiles);
    LstBoxFiles->setCurrentRow(row);
}

void TNewGameForm::LstBoxFilesClick() {
    const int row = LstBoxFiles->currentRow();
    if (row < 0)
        return;
    // The start button waits for the preview of the row now selected; the preview shows the
    // last picture until then.
    BtnNewGame->setEnabled(false);
    FLoader->Request({(*FServices.Pictures)[row], ImgPreview->ShownArea()});
}

void TNewGameForm::ShowRowPreview(TPreviewResult& result) {
    try {
        if (result.Error)
            std::rethrow_exception(result.Error);
        ImgPreview->ShowPreview(result.Request.Area, result.Preview, clBtnFace);
        FPreviewDib.Swap(result.Preview);
        BtnNewGame->setEnabled(true);
    } catch (...) {
        BtnNewGame->setEnabled(false);
        throw;
    }
}

bool TNewGameForm::PreviewPending() const {
    return FLoader->Busy();
}

void TNewGameForm::ImgPreviewRatioChange() {
    // The preview shows its last picture rescaled until the chosen picture is read again for the
    // new ratio, and if that fails. A preview still being read was asked for at the old ratio.
    ImgPreview->RescaleSurface();
    if (LstBoxFiles->currentRow() >= 0 && (!FPreviewDib.IsEmpty() || FLoader->Busy()))
        LstBoxFilesClick();
}

void TNewGameForm::TrBarPercentChange() {
    PnlPercent->SetCaption(QStringLiteral("Собрано %1 %").arg(TrBarPercent->sliderPosition()));
}

void TNewGameForm::TrBarColCountChange() {
    PnlColCount->SetCaption(QString::number(TrBarColCount->sliderPosition()));
}

void TNewGameForm::TrBarRowCountChange() {
    PnlRowCount->SetCaption(QString::number(TrBarRowCount->sliderPosition()));
}

void TNewGameForm::BtnNewGameClick() {
    FSelectedFile = (*FServices.Pictures)[LstBoxFiles->currentRow()];
}

void TNewGameForm::BtnAddNewFNameClick() {
    OpenPctDlg->ClearFileName();
    const int result = FServices.Dialogs->ShowModal(*OpenPctDlg);
    // The focus comes back to a control that shows it: the list with the added picture, or the
    // button that opened the dialog; shown at once where the dialog was used with the keyboard.
    if (FocusCuesShown(OpenPctDlg))
        ShowFocusCues(this);
    BtnAddNewFName->setFocus(Qt::OtherFocusReason);
    if (result != mrOk)
        return;
    const std::string file = OpenPctDlg->FileName().toStdString();
    if (!IsPictureFileName(file)) {
        FServices.Dialogs->MessageBox(
            this, QStringLiteral("Тип выбранного файла не соответствует указанному."),
            QStringLiteral("Внимание"), TMsgIcon::Warning);
        return;
    }
    const int index = FServices.Pictures->Add(file);
    FillFileList();
    if (LstBoxFiles->count() > 0) {
        SelectRow(index);
        LstBoxFiles->setFocus(Qt::OtherFocusReason);
        LstBoxFilesClick();
    }
}

const TFastDIB& TNewGameForm::PreviewSurface() const {
    return ImgPreview->Surface();
}
