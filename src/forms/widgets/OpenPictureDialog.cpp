#include "forms/widgets/OpenPictureDialog.h"

#include "core/DeviceScale.h"
#include "forms/widgets/Appearance.h"
#include "pictures/QdrUtils.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewWidth = 180;
constexpr int kPreviewHeight = 135;

// The patterns of each type, separated by blanks as the file list needs them.
const QStringList& FilterPatterns() {
    static const QStringList patterns = {
        QStringLiteral("All (*.dib *.jpg *.jpeg *.bmp)"),
        QStringLiteral("Device Independent Bitmap (*.dib)"),
        QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
    };
    return patterns;
}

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

TOpenPictureDialog::TOpenPictureDialog(QWidget* parent)
    : QFileDialog(parent), FPreview(new QLabel(this)) {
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
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count() && i < FilterTexts().size(); ++i)
            types->setItemText(i, FilterTexts()[i]);

    FPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    FPreview->setFrameShape(QFrame::StyledPanel);
    FPreview->setAlignment(Qt::AlignCenter);
    FPreview->setAccessibleName(QStringLiteral("Предварительный просмотр"));
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        auto* column = new QVBoxLayout;
        column->addWidget(FPreview);
        column->addStretch(1);
        grid->addLayout(column, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
    ShowPreview(QString());
}

QString TOpenPictureDialog::FileName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void TOpenPictureDialog::ClearFileName() {
    // selectFile() ignores an empty name: the name field and the list's selection are cleared
    // themselves.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")))
        list->clearSelection();
    if (auto* tree = findChild<QAbstractItemView*>(QStringLiteral("treeView")))
        tree->clearSelection();
}

bool TOpenPictureDialog::event(QEvent* event) {
    const bool handled = QFileDialog::event(event);
    // On a screen of another ratio the preview is drawn again for it.
    if (event->type() == QEvent::ScreenChangeInternal &&
        DrawingRatio(FPreview->devicePixelRatio()) != FPreviewRatio)
        ShowPreview(FPreviewPath);
    return handled;
}

void TOpenPictureDialog::ShowPreview(const QString& path) {
    FPreviewPath = path;
    // The pane's device pixels, shown one to one.
    FPreviewRatio = DrawingRatio(FPreview->devicePixelRatio());
    const int width = DeviceLength(kPreviewWidth, FPreviewRatio);
    const int height = DeviceLength(kPreviewHeight, FPreviewRatio);
    FSurface.SetSize(width, height, 32);
    FSurface.Fill(clBtnFace);
    const std::string file = path.toStdString();
    if (!path.isEmpty() && IsPictureFileName(file)) {
        try {
            LoadPicture(file, FPicture);
            FitPreview(FPicture, DeviceArea(kPreviewWidth, kPreviewHeight, FPreviewRatio),
                       FPicture);
            DrawCentred(FSurface, width, height, FPicture, clBtnFace);
        } catch (const std::exception&) {
            // A file that is no picture shows no preview; choosing it reports the error.
            FSurface.Fill(clBtnFace);
        }
    }
    // The pixmap keeps its own copy; the surface is drawn on again at the next choice.
    QPixmap pixmap = QPixmap::fromImage(SurfaceImage(FSurface).copy());
    pixmap.setDevicePixelRatio(FPreviewRatio);
    FPreview->setPixmap(pixmap);
}
