#include "forms/MainFrm.h"

#include "core/DeviceScale.h"
#include "forms/AboutFrm.h"
#include "forms/Dialogs.h"
#include "forms/HelpFrm.h"
#include "forms/NewGameFrm.h"
#include "forms/PictureReading.h"
#include "forms/Screen.h"
#include "forms/WaitCursor.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/FixedSize.h"
#include "forms/widgets/FocusCues.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/Glyphs.h"
#include "forms/widgets/GroupBox.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/PreviewSize.h"
#include "forms/widgets/StdControls.h"
#include "game/GameTime.h"
#include "game/Random.h"
#include "pictures/PictureList.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSize>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// The big window's size, and the sizes of the board area: the big window, the small one, and the
// compact layout of small screens.
constexpr QSize kBigWindow(1007, 629);
constexpr QSize kBigBoardArea(813, 613);
constexpr QSize kSmallBoardArea(650, 500);
constexpr QSize kCompactBoardArea(600, 450);

// Room for the title bar and the borders the window manager puts around the window, which it
// reports only once the window is shown.
constexpr int kFrameAllowance = 40;

// Settings of the first game.
constexpr uint8_t kStartPercent = 30;
constexpr uint8_t kStartColCount = 8;
constexpr uint8_t kStartRowCount = 6;

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The part of a control that shows a rectangle of its surface drawn at ratio.
QRect LogicalRect(const TRect& device, double ratio) {
    return ToQRect(LogicalCover(device, ratio));
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top, int width,
                        int height) {
    auto* button = Place(new QPushButton(text, parent), left, top, width, height);
    button->setAccessibleName(text);
    return button;
}

QToolButton* MakeToolButton(QWidget* parent, const QIcon& icon, const QString& hint, int left,
                            int top) {
    auto* button = Place(new QToolButton(parent), left, top, 25, 25);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setAccessibleName(hint);
    }
    return button;
}

TGroupBox* MakeGroupBox(QWidget* parent, const QString& title, int left, int top, int width,
                        int height) {
    return Place(new TGroupBox(title, parent), left, top, width, height);
}

// Sets a check box from code; its click handler runs when, and only when, the state changes,
// and an error in it reaches the caller like any other.
void SetCheckedInCode(QCheckBox* box, bool checked, const std::function<void()>& clickHandler) {
    if (box->isChecked() == checked)
        return;
    {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    clickHandler();
}

} // namespace

TMainForm::TMainForm(TServices services, QWidget* parent)
    : QWidget(parent), FServices(std::move(services)) {
    InstallFocusCues();
    CreateControls();
    FormCreate();
}

void TMainForm::CreateControls() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kAppTitle);
    // A fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetFixedWindowSize(*this, kBigWindow.width(), kBigWindow.height());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clQdrWindow));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(PixelFont(QStringLiteral("Verdana"), 11));

    ImgMain = Place(new TImageControl(this), 8, 8, kBigBoardArea.width(), kBigBoardArea.height());
    ImgMain->setAccessibleName(QStringLiteral("Игровое поле"));
    FView.SetRatio(ImgMain->ScreenRatio());
    FView.SetArea(kBigBoardArea.width(), kBigBoardArea.height());
    FView.ClearArea();
    ImgMain->SetSurface(&FView.Surface(), FView.Ratio());

    PnlMenu = Place(new TBevelPanel(this), 826, 8, 173, 613);
    PnlPreview = Place(new TBevelPanel(PnlMenu, TBevel::Raised, TBevel::Lowered), 10, 8, 152, 115);
    ImgPreview = Place(new TImageControl(PnlPreview), 2, 2, kPreviewWidth, kPreviewHeight);
    ImgPreview->ShowFilled(clBtnFace);
    PnlMenu->setAccessibleName(QStringLiteral("Меню игры"));
    for (QWidget* preview : {static_cast<QWidget*>(PnlPreview), static_cast<QWidget*>(ImgPreview)})
        preview->setAccessibleName(QStringLiteral("Предварительный просмотр"));

    BtnNGameFrm = MakeButton(PnlMenu, QStringLiteral("Новая Игра"), 8, 131, 158, 25);

    GrBoxMoveCells = MakeGroupBox(PnlMenu, QStringLiteral("Движение ячеек"), 8, 161, 158, 97);
    BtnStepUp = MakeButton(GrBoxMoveCells, QStringLiteral("Вверх"), 51, 18, 56, 22);
    BtnStepRight = MakeButton(GrBoxMoveCells, QStringLiteral("Вправо"), 97, 43, 56, 22);
    BtnStepDown = MakeButton(GrBoxMoveCells, QStringLiteral("Вниз"), 51, 68, 56, 22);
    BtnStepLeft = MakeButton(GrBoxMoveCells, QStringLiteral("Влево"), 4, 43, 56, 22);
    for (QPushButton* b : {BtnStepUp, BtnStepRight, BtnStepDown, BtnStepLeft})
        b->setEnabled(false);

    GrBoxSmallMoveCells = MakeGroupBox(PnlMenu, QStringLiteral("Движение ячеек"), 8, 158, 158, 52);
    BBtnLeft = MakeToolButton(GrBoxSmallMoveCells, ArrowGlyph(TArrow::Left), QString(), 8, 18);
    BBtnRight = MakeToolButton(GrBoxSmallMoveCells, ArrowGlyph(TArrow::Right), QString(), 45, 18);
    BBtnUp = MakeToolButton(GrBoxSmallMoveCells, ArrowGlyph(TArrow::Up), QString(), 83, 18);
    BBtnDown = MakeToolButton(GrBoxSmallMoveCells, ArrowGlyph(TArrow::Down), QString(), 120, 18);
    BBtnLeft->setAccessibleName(BtnStepLeft->text());
    BBtnRight->setAccessibleName(BtnStepRight->text());
    BBtnUp->setAccessibleName(BtnStepUp->text());
    BBtnDown->setAccessibleName(BtnStepDown->text());
    GrBoxSmallMoveCells->hide();

    GrBoxGameStatistic = MakeGroupBox(PnlMenu, QStringLiteral("Статистика игры"), 8, 331, 158, 111);
    Label1 = Place(new QLabel(QStringLiteral("Индикатор собр. картинки"), GrBoxGameStatistic), 6,
                   21, 137, 13);
    Label1->setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    // Labels size themselves to their text, where a stand-in font is wider.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());
    // A reader spells an abbreviation letter by letter: it hears the caption in whole words.
    Label1->setAccessibleName(QStringLiteral("Индикатор собранной картинки"));
    GgPercent = Place(new TGauge(GrBoxGameStatistic), 4, 39, 149, 18);
    GgPercent->setFont(PixelFont(QStringLiteral("Verdana"), 11));
    GgPercent->setAccessibleName(Label1->accessibleName());
    Label2 = Place(new QLabel(QStringLiteral("Время игры"), GrBoxGameStatistic), 6, 62, 68, 13);
    PnlGameTime =
        Place(new TBevelPanel(GrBoxGameStatistic, TBevel::Raised, TBevel::Lowered), 4, 78, 149, 25);
    PnlGameTime->setAccessibleName(Label2->text());

    PnlTools = Place(new TBevelPanel(PnlMenu, TBevel::Lowered, TBevel::Raised), 8, 447, 158, 43);
    PnlTools->setAccessibleName(QStringLiteral("Панель инструментов"));
    SBtnBigWnd = MakeToolButton(PnlTools, BigWindowGlyph(), QStringLiteral("Большое окно"), 8, 9);
    SBtnSmallWnd =
        MakeToolButton(PnlTools, SmallWindowGlyph(), QStringLiteral("Маленькое окно"), 40, 9);
    SBtnHelp = MakeToolButton(PnlTools, HelpGlyph(), QStringLiteral("Справка"), 96, 9);
    SBtnAbout = MakeToolButton(PnlTools, AboutGlyph(), QStringLiteral("О программе"), 128, 9);
    // Speed buttons never take the focus, neither by Tab nor by a click; the bitmap buttons take
    // it both ways, as push buttons do.
    for (QToolButton* b : {SBtnBigWnd, SBtnSmallWnd, SBtnHelp, SBtnAbout})
        b->setFocusPolicy(Qt::NoFocus);
    for (QToolButton* b : {BBtnLeft, BBtnRight, BBtnUp, BBtnDown})
        b->setFocusPolicy(Qt::StrongFocus);
    // The two size buttons act as a pair: exactly one of them is down.
    auto* sizeGroup = new QButtonGroup(this);
    sizeGroup->setExclusive(true);
    for (QToolButton* b : {SBtnBigWnd, SBtnSmallWnd}) {
        b->setCheckable(true);
        sizeGroup->addButton(b);
    }
    SBtnBigWnd->setChecked(true);

    GrBoxOptions = MakeGroupBox(PnlMenu, QStringLiteral("Настройки игры"), 8, 259, 158, 71);
    ChBoxShowCells =
        Place(new QCheckBox(QStringLiteral("Показывать ячейки"), GrBoxOptions), 8, 22, 145, 17);
    ChBoxShowCells->setChecked(true);
    ChBoxShowIncrCells =
        Place(new QCheckBox(QStringLiteral("Показ. непр. ячейки"), GrBoxOptions), 8, 46, 145, 17);
    ChBoxShowIncrCells->setEnabled(false);
    ChBoxShowIncrCells->setAccessibleName(QStringLiteral("Показывать неправильные ячейки"));

    TmrGameTime = new QTimer(this);
    TmrGameTime->setInterval(1000);

    // Tab visits the new-game button, the step buttons (or the small arrows of the compact
    // layout), then the options.
    QWidget* const tabOrder[] = {BtnNGameFrm, BtnStepUp,      BtnStepRight,      BtnStepDown,
                                 BtnStepLeft, BBtnLeft,       BBtnRight,         BBtnUp,
                                 BBtnDown,    ChBoxShowCells, ChBoxShowIncrCells};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Every handler runs inside the one guard that shows the standard error box.
    const auto bind = [this](auto handler) { return GuardedHandler(this, handler); };
    connect(BtnStepUp, &QPushButton::clicked, this, bind(&TMainForm::BtnStepUpClick));
    connect(BtnStepRight, &QPushButton::clicked, this, bind(&TMainForm::BtnStepRightClick));
    connect(BtnStepDown, &QPushButton::clicked, this, bind(&TMainForm::BtnStepDownClick));
    connect(BtnStepLeft, &QPushButton::clicked, this, bind(&TMainForm::BtnStepLeftClick));
    connect(BBtnUp, &QToolButton::clicked, this, bind(&TMainForm::BtnStepUpClick));
    connect(BBtnRight, &QToolButton::clicked, this, bind(&TMainForm::BtnStepRightClick));
    connect(BBtnDown, &QToolButton::clicked, this, bind(&TMainForm::BtnStepDownClick));
    connect(BBtnLeft, &QToolButton::clicked, this, bind(&TMainForm::BtnStepLeftClick));
    connect(ChBoxShowCells, &QCheckBox::toggled, this, bind(&TMainForm::ChBoxShowCellsClick));
    connect(ChBoxShowIncrCells, &QCheckBox::toggled, this,
            bind(&TMainForm::ChBoxShowIncrCellsClick));
    connect(TmrGameTime, &QTimer::timeout, this, bind(&TMainForm::TmrGameTimeTimer));
    connect(BtnNGameFrm, &QPushButton::clicked, this, bind(&TMainForm::BtnNGameFrmClick));
    connect(SBtnHelp, &QToolButton::clicked, this, bind(&TMainForm::SBtnHelpClick));
    connect(SBtnAbout, &QToolButton::clicked, this, bind(&TMainForm::SBtnAboutClick));
    // A click on the size button that is down already still reports itself.
    connect(SBtnBigWnd, &QToolButton::clicked, this, bind(&TMainForm::SBtnBigWndClick));
    connect(SBtnSmallWnd, &QToolButton::clicked, this, bind(&TMainForm::SBtnSmallWndClick));
    // Key preview: the window sees every key press before the control that has the focus. The
    // application holds its filters by weak pointers, so the window's destruction drops this one.
    qApp->installEventFilter(this);
    connect(ImgMain, &TImageControl::MouseDown, this, bind(&TMainForm::ImgMainMouseDown));
    connect(ImgMain, &TImageControl::MouseMove, this, bind(&TMainForm::ImgMainMouseMove));
    connect(ImgMain, &TImageControl::MouseUp, this, bind(&TMainForm::ImgMainMouseUp));
    connect(ImgMain, &TImageControl::RatioChange, this, bind(&TMainForm::AdoptScreenRatio));
    connect(ImgPreview, &TImageControl::RatioChange, this, bind(&TMainForm::AdoptScreenRatio));
}

void TMainForm::CenterOnScreen() {
    const QSize screen = FServices.Screen->Size();
    const QRect frame = frameGeometry();
    // Halves rounded towards zero, so a window larger than the screen gets a negative place.
    move((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
}

void TMainForm::FormCreate() {
    FView.SetGap(1);
    // An error here is shown like any other and skips the rest; the window still opens.
    Guarded(*FServices.Dialogs, this, [this] {
        StartupChoice();
        // A screen too low for the big window with its frame takes the compact layout too:
        // centred there, the window would have its title bar above the screen.
        if (FServices.Screen->Size().width() < 1024 ||
            FServices.Screen->Available().height() < height() + kFrameAllowance)
            UseCompactLayout();
    });
}

void TMainForm::StartupChoice() {
    TPictureList& pictures = *FServices.Pictures;
    if (pictures.Count() == 0) {
        FServices.Dialogs->MessageBox(this, QStringLiteral("Картинки не найдены"), kAppTitle,
                                      TMsgIcon::Error);
        // The program ends instead of running its message loop (main reads the flag).
        FTerminated = true;
        return;
    }
    TRandomSource& random = *FServices.Random;
    random.Randomize();
    const int index = int(random.Random(uint32_t(pictures.Count())));
    StartGame(pictures[index], kStartPercent, kStartColCount, kStartRowCount);
}

// --- Game flow ---

void TMainForm::StartGame(const std::string& fileName, uint8_t percent, uint8_t colCount,
                          uint8_t rowCount) {
    CancelDrag();
    {
        // From the read until the board is drawn with its gaps.
        const TWaitCursor wait;
        ReadPicture(fileName, colCount, rowCount);
        FPictureFile = fileName;
        FBoard.Build(colCount, rowCount);
        FBoard.ShufflePieces(percent);
        LayoutBoardAndPreview();
        SetCheckedInCode(ChBoxShowCells, true, [this] { ChBoxShowCellsClick(); });
    }
    SetCheckedInCode(ChBoxShowIncrCells, false, [this] { ChBoxShowIncrCellsClick(); });
    EnableMoveControls(true);
    // Counted on the steady clock: a change of the system's time or of daylight-saving time
    // leaves the play time as it is.
    FStartTime = SteadyMilliseconds();
    // A timer that runs already keeps its rhythm.
    if (!TmrGameTime->isActive())
        TmrGameTime->start();
    TmrGameTimeTimer();
    FInPlay = true;
    UpdateProgress();
}

void TMainForm::UpdateProgress() {
    const uint8_t percent = FBoard.CorrectPercent();
    GgPercent->SetProgress(percent);
    if (percent != 100)
        return;
    CancelDrag();
    FInPlay = false;
    TmrGameTime->stop();
    EnableMoveControls(false);
    SetCheckedInCode(ChBoxShowCells, false, [this] { ChBoxShowCellsClick(); });
    FServices.Dialogs->MessageBox(this, QStringLiteral("Картинка собрана!"), kAppTitle,
                                  TMsgIcon::Information);
}

void TMainForm::EnableMoveControls(bool enable) {
    BtnStepUp->setEnabled(enable);
    BtnStepRight->setEnabled(enable);
    BtnStepDown->setEnabled(enable);
    BtnStepLeft->setEnabled(enable);
    ChBoxShowIncrCells->setEnabled(enable);
}

void TMainForm::StepPieces(int8_t dCol, int8_t dRow) {
    // The small arrows stay enabled without a game; without a board there is nothing to move.
    if (!HasBoard())
        return;
    CancelDrag();
    FBoard.ShiftPieces(dCol, dRow);
    DrawBoard();
    UpdateProgress();
}

void TMainForm::BtnStepUpClick() {
    StepPieces(0, -1);
}
void TMainForm::BtnStepRightClick() {
    StepPieces(1, 0);
}
void TMainForm::BtnStepDownClick() {
    StepPieces(0, 1);
}
void TMainForm::BtnStepLeftClick() {
    StepPieces(-1, 0);
}

void TMainForm::TmrGameTimeTimer() {
    const double days = double(SteadyMilliseconds() - FStartTime) / 86400000.0;
    PnlGameTime->SetCaption(QString::fromStdString(FormatPlayTime(days)));
}

// --- Board on screen ---

void TMainForm::ReadPicture(const std::string& fileName, int colCount, int rowCount) {
    ReadShownPicture(FServices.Reader, fileName,
                     [&] { FPictureDib.Read(fileName, FView.Shown(colCount, rowCount)); });
}

bool TMainForm::HasBoard() const {
    return !FBoard.IsEmpty() && FView.HasLayout();
}

TMainForm::TPreparedPreview TMainForm::PreparePreview(int width, int height,
                                                      const TFastDIB& source) const {
    TPreparedPreview preview;
    preview.Area = ImgPreview->ShownArea();
    try {
        FitPreview(width, height, source, preview.Area, preview.Picture);
    } catch (...) {
        preview.Error = std::current_exception();
    }
    return preview;
}

void TMainForm::LayoutBoardAndPreview() {
    // The file is read once, only as large as the board shows it. The preview is fitted from what
    // the layout makes of it (the fitted picture at a ratio of 1, the device picture above it),
    // which holds all the detail the smaller preview can show (the preview's box lies within the
    // board's) and costs a fraction of another pass over the picture as read; a picture that the
    // preview shrinks by 2 or less fits the board as it is, so its preview is fitted from its own
    // pixels. Only a preview drawn at a higher ratio than the board takes the picture as read,
    // before the layout. Either way it is shown (or its error raised) after the layout, as if read
    // anew.
    const int width = FPictureDib.FileWidth(), height = FPictureDib.FileHeight();
    const bool fromDevice = !FBoard.IsEmpty() && ImgPreview->ShownArea().Ratio <= FView.Ratio();
    TPreparedPreview preview;
    if (!fromDevice)
        preview = PreparePreview(width, height, FPictureDib.AsRead());
    LayoutBoard();
    if (fromDevice)
        preview = PreparePreview(width, height, FView.DrawnPicture());
    ShowPreview(preview);
}

void TMainForm::ShowPreview(TPreparedPreview& preview) {
    if (preview.Error)
        std::rethrow_exception(preview.Error);
    FPreviewDib.Swap(preview.Picture);
    ImgPreview->ShowPreview(preview.Area, FPreviewDib, clQdrWindow);
}

const TFastDIB& TMainForm::PreviewSurface() const {
    return ImgPreview->Surface();
}

void TMainForm::LayoutBoard() {
    if (FBoard.IsEmpty())
        return;
    FView.LayoutBoard(ChBoxShowIncrCells->isChecked());
    ImgMain->SetSurface(&FView.Surface(), FView.Ratio());
    ImgMain->update();
}

void TMainForm::DrawBoard() {
    if (!HasBoard())
        return;
    FView.DrawBoard(ChBoxShowIncrCells->isChecked());
    ImgMain->update(LogicalRect(FView.Device().BoardRect(), FView.Ratio()));
}

void TMainForm::showEvent(QShowEvent* event) {
    SetFixedWindowSize(*this, width(), height());
    QWidget::showEvent(event);
}

void TMainForm::AdoptScreenRatio() {
    // The window manager's resize steps follow the ratio.
    SetFixedWindowSize(*this, width(), height());
    const double ratio = ImgMain->ScreenRatio();
    if (ratio == FView.Ratio() && ImgPreview->ScreenRatio() == ImgPreview->SurfaceRatio())
        return;
    CancelDrag();
    FView.SetRatio(ratio);
    FView.SetArea(ImgMain->width(), ImgMain->height());
    FView.ClearArea();
    ImgMain->SetSurface(&FView.Surface(), ratio);
    ImgMain->update();
    // The preview shows its last picture rescaled until it is drawn anew, and if that fails.
    ImgPreview->RescaleSurface();
    if (FPictureFile.empty())
        return;
    // Board and preview are drawn anew from the picture at full size, read once for both.
    const TWaitCursor wait;
    ReadPicture(FPictureFile, FBoard.ColCount(), FBoard.RowCount());
    LayoutBoardAndPreview();
}

void TMainForm::ChBoxShowCellsClick() {
    CancelDrag();
    FView.SetGap(ChBoxShowCells->isChecked() ? 1 : 0);
    LayoutBoard();
}

void TMainForm::ChBoxShowIncrCellsClick() {
    CancelDrag();
    DrawBoard();
}

// --- Dragging ---

void TMainForm::CancelDrag() {
    const TRect changed = FView.CancelDrag();
    if (changed.Width() > 0)
        ImgMain->update(LogicalRect(changed, FView.Ratio()));
}

void TMainForm::ImgMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (!FInPlay || button != Qt::LeftButton)
        return;
    // A left press while a piece is carried (its release went elsewhere) ends that drag first,
    // inside BeginDrag: ring covers what both change.
    const TRect ring = FView.BeginDrag(x, y, ChBoxShowCells->isChecked());
    if (ring.Width() > 0)
        ImgMain->update(LogicalRect(ring, FView.Ratio()));
}

void TMainForm::ImgMainMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    if (!FView.Dragging())
        return;
    // The release went where this window did not see it: the piece goes back, unswapped.
    if (!(buttons & Qt::LeftButton)) {
        CancelDrag();
        return;
    }
    ImgMain->RepaintNow(LogicalRect(FView.MoveDrag(x, y), FView.Ratio()));
}

void TMainForm::ImgMainMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (!FInPlay || button != Qt::LeftButton || !FView.Dragging())
        return;
    FView.EndDrag(ChBoxShowIncrCells->isChecked());
    ImgMain->update(LogicalRect(FView.Device().BoardRect(), FView.Ratio()));
    UpdateProgress();
}

// --- Other windows ---

void TMainForm::BtnNGameFrmClick() {
    // Built afresh on every opening and freed after it closes, also when the new game fails.
    const auto dialog = std::make_unique<TNewGameForm>(FServices, this);
    if (FServices.Dialogs->ShowModal(*dialog) != mrOk)
        return;
    // The closed dialog leaves the screen, and the window shows again beneath it, before the
    // picture is read: the window is painted anew and what was asked of the window system is
    // sent, without taking the player's input meanwhile.
    dialog->hide();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    StartGame(dialog->SelectedFile(), uint8_t(dialog->TrBarPercent->value()),
              uint8_t(dialog->TrBarColCount->value()), uint8_t(dialog->TrBarRowCount->value()));
}

void TMainForm::SBtnHelpClick() {
    const auto help = std::make_unique<THelpForm>(this);
    FServices.Dialogs->ShowModal(*help);
}

void TMainForm::SBtnAboutClick() {
    const auto about = std::make_unique<TAboutForm>(this);
    FServices.Dialogs->ShowModal(*about);
}

void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F1)
        SBtnHelpClick();
}

bool TMainForm::event(QEvent* event) {
    // A modal window takes the mouse, and with it the release of a piece being carried.
    if (event->type() == ModalOpeningEvent()) {
        CancelDrag();
        return true;
    }
    return QWidget::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Every key press from the window system passes this window's own QWindow once, before the
    // control that has the focus; it goes on to that control afterwards.
    if (event->type() == QEvent::KeyPress && watched == static_cast<QObject*>(windowHandle())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Guarded(*FServices.Dialogs, this, [&] { FormKeyDown(key->key(), key->modifiers()); });
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    // A key the focused control left unused arrives here.
    if (!PressFocusedButton(event, focusWidget()))
        QWidget::keyPressEvent(event);
}

// --- Window sizes ---

void TMainForm::SBtnBigWndClick() {
    if (ImgMain->size() != kBigBoardArea)
        ResizeBoardArea(kBigBoardArea.width(), kBigBoardArea.height());
}

void TMainForm::SBtnSmallWndClick() {
    if (ImgMain->size() != kSmallBoardArea)
        ResizeBoardArea(kSmallBoardArea.width(), kSmallBoardArea.height());
}

void TMainForm::ResizeBoardArea(int width, int height) {
    CancelDrag();
    ImgMain->resize(width, height);
    PnlMenu->resize(PnlMenu->width(), ImgMain->height());
    PnlMenu->move(ImgMain->x() + ImgMain->width() + 5, PnlMenu->y());
    SetFixedWindowSize(*this, PnlMenu->x() + PnlMenu->width() + 8, PnlMenu->height() + 16);
    CenterOnScreen();
    FView.SetArea(width, height);
    FView.ClearArea();
    // The resized window with its empty board area is on the screen before the picture is read.
    repaint();
    if (FPictureFile.empty())
        return; // no game: nothing to read or lay out
    const TWaitCursor wait;
    ReadPicture(FPictureFile, FBoard.ColCount(), FBoard.RowCount());
    LayoutBoard();
}

void TMainForm::UseCompactLayout() {
    ResizeBoardArea(kCompactBoardArea.width(), kCompactBoardArea.height());
    SBtnBigWnd->hide();
    SBtnSmallWnd->hide();
    GrBoxMoveCells->hide();
    GrBoxSmallMoveCells->show();
    // The menu stacked anew, each line from the one before it.
    BtnNGameFrm->move(BtnNGameFrm->x(), ImgPreview->y() + ImgPreview->height() + 16);
    GrBoxOptions->move(GrBoxOptions->x(),
                       GrBoxSmallMoveCells->y() + GrBoxSmallMoveCells->height() + 1);
    GrBoxGameStatistic->move(GrBoxGameStatistic->x(),
                             GrBoxOptions->y() + GrBoxOptions->height() + 1);
    PnlTools->move(PnlTools->x(), GrBoxGameStatistic->y() + GrBoxGameStatistic->height() + 5);
}
