#include "forms/widgets/OpenPictureDialog.h"

#include "core/DeviceScale.h"
#include "forms/Dialogs.h"
#include "forms/PreviewLoader.h"
#include "forms/Screen.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/PreviewSize.h"
#include "pictures/PictureList.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QSize>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

constexpr QSize kPaneSize(kPaneWidth, kPaneHeight);
// Room at opening for the places list, the name, size, type and date columns and the preview.
constexpr QSize kDialogSize(960, 520);
// Space kept beside the widest entry of the places list.
constexpr int kPlacesMargin = 12;

// The patterns of each type as the file list needs them: the texts with blanks between the
// patterns instead of ";".
const QStringList& FilterPatterns() {
    static const QStringList patterns = [] {
        QStringList texts = TOpenPictureDialog::FilterTexts();
        for (QString& text : texts)
            text.replace(u';', u' ');
        return texts;
    }();
    return patterns;
}

// The type column in Russian for folders and the picture files the dialog lists: Qt's Russian
// translation has no "Folder", and the names of file types come from the system's locale. It is
// asked from the file list's reading thread as well.
class TRussianTypeNames : public QObject, public QFileIconProvider {
  public:
    explicit TRussianTypeNames(QObject* parent) : QObject(parent) {}
    QString type(const QFileInfo& info) const override {
        if (info.isRoot())
            return QStringLiteral("Диск");
        if (info.isDir())
            return QStringLiteral("Папка");
        const QString extension = info.suffix().toLower();
        if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
            return QStringLiteral("Изображение JPEG");
        if (extension == QLatin1String("bmp"))
            return QStringLiteral("Изображение BMP");
        if (extension == QLatin1String("dib"))
            return QStringLiteral("Изображение DIB");
        return QFileIconProvider::type(info);
    }
};

const QLocale& Russian() {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}

// A file's size as Russian file lists write it: bytes below a kilobyte, otherwise kilo-, mega-,
// giga- or terabytes of 1024 with two decimals ("4,50 КБ"). Qt writes its units in English.
QString RussianFileSize(qint64 bytes) {
    static const char16_t* const units[] = {u"КБ", u"МБ", u"ГБ", u"ТБ"};
    if (bytes < 1024)
        return QStringLiteral("%1 байт").arg(bytes);
    double amount = double(bytes) / 1024;
    size_t unit = 0;
    while (amount >= 1024 && unit + 1 < std::size(units)) {
        amount /= 1024;
        ++unit;
    }
    return Russian().toString(amount, 'f', 2) + u' ' + QString::fromUtf16(units[unit]);
}

// The file list's sizes and dates in Russian: Qt writes them in the system's locale.
class TRussianDetails : public QIdentityProxyModel {
  public:
    explicit TRussianDetails(QObject* parent) : QIdentityProxyModel(parent) {}
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QVariant shown = files->data(source, role);
        // Entries not read yet, and folders, which show no size, stay as Qt shows them.
        if (shown.toString().isEmpty() || (index.column() == 1 && files->isDir(source)))
            return shown;
        if (index.column() == 1)
            return RussianFileSize(files->size(source));
        return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

} // namespace

const QStringList& TOpenPictureDialog::FilterTexts() {
    static const QStringList texts = {
        QStringLiteral("All (*.dib;*.jpg;*.jpeg;*.bmp)"),
        QStringLiteral("Device Independent Bitmap (*.dib)"),
        QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
    };
    return texts;
}

const std::vector<TOpenPictureDialog::TQtPartName>& TOpenPictureDialog::QtParts() {
    static const std::vector<TQtPartName> parts = {
        {TQtPart::Layout, "gridLayout", &QGridLayout::staticMetaObject},
        {TQtPart::FileTypes, "fileTypeCombo", &QComboBox::staticMetaObject},
        {TQtPart::FileName, "fileNameEdit", &QLineEdit::staticMetaObject},
        {TQtPart::Files, "qt_filesystem_model", &QFileSystemModel::staticMetaObject},
        {TQtPart::Splitter, "splitter", &QSplitter::staticMetaObject},
        {TQtPart::Places, "sidebar", &QListView::staticMetaObject},
        {TQtPart::Details, "treeView", &QTreeView::staticMetaObject},
        {TQtPart::List, "listView", &QListView::staticMetaObject},
    };
    return parts;
}

QObject* TOpenPictureDialog::FindQtPart(TQtPart part) const {
    const auto entry = std::find_if(QtParts().begin(), QtParts().end(),
                                    [part](const TQtPartName& p) { return p.Part == part; });
    if (entry == QtParts().end())
        return nullptr;
    for (QObject* child : findChildren<QObject*>(QString::fromLatin1(entry->Name)))
        if (child->metaObject()->inherits(entry->Class))
            return child;
    return nullptr;
}

TOpenPictureDialog::TOpenPictureDialog(TServices services, QWidget* parent)
    : QFileDialog(parent), FServices(std::move(services)),
      FPane(new TBevelPanel(this, TBevel::Lowered, TBevel::None)),
      FPreview(new TImageControl(FPane)),
      // The chosen file is read on a worker thread, so that the file list answers meanwhile.
      FLoader(new TPreviewLoader(this, FPreview, FServices.Reader, [this](TPreviewResult& result) {
          Guarded(*FServices.Dialogs, this, [&] { ShowReadPreview(result); });
      })) {
    // Qt's own dialog, so that the preview can stand beside the file list.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setSizeGripEnabled(true);
    // Names match their patterns in any letter case (PHOTO.JPG is a JPEG file too).
    setFilter(filter() & ~QDir::CaseSensitive);
    setNameFilters(FilterPatterns());
    selectNameFilter(FilterPatterns().first());
    // The list of types shows the texts with ";" between the patterns; the dialog keeps matching
    // by the blank-separated patterns it was given, looked up by position.
    if (auto* types = QtPart<QComboBox>(TQtPart::FileTypes))
        for (int i = 0; i < types->count() && i < FilterTexts().size(); ++i)
            types->setItemText(i, FilterTexts()[i]);

    // The picture is drawn by the game's own image control inside the pane's frame, on the
    // screen's device pixels, so that the frame stays whole at any ratio.
    FPane->setFixedSize(kPaneSize);
    const int frame = FPane->BevelWidth();
    FPreview->setGeometry(frame, frame, kPaneSize.width() - 2 * frame,
                          kPaneSize.height() - 2 * frame);
    for (QWidget* pane : {static_cast<QWidget*>(FPane), static_cast<QWidget*>(FPreview)})
        pane->setAccessibleName(QStringLiteral("Предварительный просмотр"));
    if (auto* grid = QtPart<QGridLayout>(TQtPart::Layout)) {
        auto* column = new QVBoxLayout;
        column->addWidget(FPane);
        column->addStretch(1);
        grid->addLayout(column, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
    ShowPreview(QString());

    // A child made after the dialog's file list is freed after it, when no reading thread asks
    // it any more.
    setIconProvider(new TRussianTypeNames(this));
    setProxyModel(new TRussianDetails(this));

    // Qt's dialog opens cramped; the columns are fitted again whenever a folder has been read.
    // On a small screen the dialog keeps within it.
    const QSize screen = FServices.Screen->Size();
    resize(std::min(kDialogSize.width(), screen.width() * 9 / 10),
           std::min(kDialogSize.height(), screen.height() * 9 / 10));
    if (auto* files = QtPart<QFileSystemModel>(TQtPart::Files))
        connect(files, &QFileSystemModel::directoryLoaded, this,
                &TOpenPictureDialog::FitColumnsToText);

    FFileName = QtPart<QLineEdit>(TQtPart::FileName);
    FCompleter = FFileName ? FFileName->completer() : nullptr;
    if (FCompleter) {
        // The completions of a folder are read after it is typed, and may come to nothing.
        FCompleter->popup()->installEventFilter(this);
        QAbstractItemModel* completions = FCompleter->completionModel();
        connect(completions, &QAbstractItemModel::rowsRemoved, this,
                &TOpenPictureDialog::HideEmptyCompletions, Qt::QueuedConnection);
        connect(completions, &QAbstractItemModel::modelReset, this,
                &TOpenPictureDialog::HideEmptyCompletions, Qt::QueuedConnection);
        connect(completions, &QAbstractItemModel::layoutChanged, this,
                &TOpenPictureDialog::HideEmptyCompletions, Qt::QueuedConnection);
    }
}

QWidget* TOpenPictureDialog::CompletionPopup() const {
    return FCompleter ? FCompleter->popup() : nullptr;
}

bool TOpenPictureDialog::PreviewPending() const {
    return FLoader->Busy();
}

void TOpenPictureDialog::done(int result) {
    // A preview still read is not shown; the next opening shows its own.
    FLoader->Cancel();
    // Detaching the completer closes its list and keeps it closed until the next opening.
    if (FFileName && FCompleter)
        FFileName->setCompleter(nullptr);
    QFileDialog::done(result);
}

bool TOpenPictureDialog::eventFilter(QObject* watched, QEvent* event) {
    if (FCompleter && watched == FCompleter->popup() && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &TOpenPictureDialog::HideEmptyCompletions,
                                  Qt::QueuedConnection);
    return QFileDialog::eventFilter(watched, event);
}

void TOpenPictureDialog::HideEmptyCompletions() {
    QAbstractItemView* popup = FCompleter ? FCompleter->popup() : nullptr;
    if (popup && popup->isVisible() &&
        (!isVisible() || !popup->model() || popup->model()->rowCount() == 0))
        popup->hide();
}

void TOpenPictureDialog::showEvent(QShowEvent* event) {
    if (FFileName && FCompleter && FFileName->completer() != FCompleter)
        FFileName->setCompleter(FCompleter);
    // Entries read before the type names were in place are named anew.
    if (auto* files = QtPart<QFileSystemModel>(TQtPart::Files)) {
        QEvent retranslate(QEvent::LanguageChange);
        QCoreApplication::sendEvent(files, &retranslate);
    }
    FitPlacesToText();
    FitColumnsToText();
    QFileDialog::showEvent(event);
}

void TOpenPictureDialog::FitPlacesToText() {
    auto* splitter = QtPart<QSplitter>(TQtPart::Splitter);
    auto* places = QtPart<QListView>(TQtPart::Places);
    if (!splitter || !places || splitter->count() < 2)
        return;
    const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() + kPlacesMargin;
    const QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    if (total > 0 && sizes[0] < wanted)
        splitter->setSizes({wanted, std::max(total - wanted, 0)});
}

void TOpenPictureDialog::FitColumnsToText() {
    auto* details = QtPart<QTreeView>(TQtPart::Details);
    if (!details)
        return;
    // Name, size, type and date show whole.
    for (int column = 0; column < details->header()->count(); ++column)
        details->resizeColumnToContents(column);
}

QString TOpenPictureDialog::FileName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void TOpenPictureDialog::ClearFileName() {
    // selectFile() ignores an empty name: the name field and the list's selection are cleared
    // themselves.
    if (auto* name = QtPart<QLineEdit>(TQtPart::FileName))
        name->clear();
    if (auto* list = QtPart<QAbstractItemView>(TQtPart::List))
        list->clearSelection();
    if (auto* tree = QtPart<QAbstractItemView>(TQtPart::Details))
        tree->clearSelection();
}

bool TOpenPictureDialog::event(QEvent* event) {
    const bool handled = QFileDialog::event(event);
    // On a screen of another ratio the preview is drawn again for it.
    if (event->type() == QEvent::ScreenChangeInternal && FPreview->ScreenRatio() != FPreviewRatio)
        ShowPreview(FPreviewPath);
    return handled;
}

void TOpenPictureDialog::ShowPreview(const QString& path) {
    FPreviewPath = path;
    // The control's device pixels, shown one to one.
    const TDeviceArea area = FPreview->ShownArea();
    FPreviewRatio = area.Ratio;
    // A pane that cannot be drawn at all (no memory for its surface) is reported like an error in
    // any handler; the pane keeps what it showed. It is blank until the chosen picture is read.
    bool blank = false;
    Guarded(*FServices.Dialogs, this, [&] {
        FPreview->ShowPreview(area, TFastDIB(), clBtnFace);
        blank = true;
    });
    const std::string file = path.toStdString();
    if (!blank || path.isEmpty() || !IsPictureFileName(file)) {
        FLoader->Cancel();
        return;
    }
    FLoader->Request({file, area});
}

void TOpenPictureDialog::ShowReadPreview(const TPreviewResult& result) {
    // A file that is no picture shows no preview; choosing it reports the error.
    if (result.Error)
        return;
    FPreview->ShowPreview(result.Request.Area, result.Preview, clBtnFace);
}
