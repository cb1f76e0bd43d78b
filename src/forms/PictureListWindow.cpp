/*
 * Shows the pictures of the picture list by their display names, under a heading with their count
 * and folder. Choosing a row reads that picture, draws its preview onto a 32-bit surface of the
 * preview size and shows a copy of it, with the picture's width, height and bit depth below. A
 * read or draw that throws shows the error's text instead.
 */
#include "forms/PictureListWindow.h"

#include "pictures/QdrUtils.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// The preview area of the game's windows.
constexpr int kPreviewWidth = 148;
constexpr int kPreviewHeight = 111;
} // namespace

TPictureListWindow::TPictureListWindow(QWidget* parent)
    : QWidget(parent), FList(new QListWidget(this)), FPreview(new QLabel(this)),
      FStatus(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Quadrela"));
    auto* layout = new QVBoxLayout(this);
    const TPictureList& list = PictureList();
    auto* heading =
        new QLabel(list.Count() == 0 ? QStringLiteral("Картинки не найдены")
                                     : QStringLiteral("Картинки (%1) в папке %2")
                                           .arg(list.Count())
                                           .arg(QString::fromStdString(PictureFolder())),
                   this);
    layout->addWidget(heading);
    for (int i = 0; i < list.Count(); ++i)
        FList->addItem(QString::fromStdString(PictureDisplayName(list[i])));
    layout->addWidget(FList);
    FPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    layout->addWidget(FPreview, 0, Qt::AlignHCenter);
    layout->addWidget(FStatus);
    // Connected before the first row is selected, so the first picture's preview shows as soon as
    // the window is built.
    connect(FList, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    if (list.Count() > 0)
        FList->setCurrentRow(0);
    resize(420, 480);
}

void TPictureListWindow::ShowSelected() {
    const int row = FList->currentRow();
    // An empty list leaves the row at -1.
    if (row < 0)
        return;
    const std::string& path = PictureList()[row];
    try {
        TFastDIB picture;
        LoadPicture(path, picture);
        // The sizes come from the picture as read, before it is fitted to the preview.
        const int width = picture.Width(), height = picture.Height(), bpp = picture.Bpp();
        TFastDIB surface;
        surface.SetSize(kPreviewWidth, kPreviewHeight, 32);
        DrawPreview(surface, picture, clQdrWindow);
        const QImage image(surface.Bits(), surface.Width(), surface.Height(),
                           surface.BytesPerLine(), QImage::Format_RGB32);
        // The image only borrows the surface's pixels, which go with it.
        FPreview->setPixmap(QPixmap::fromImage(image.copy()));
        FStatus->setText(QStringLiteral("%1 × %2, %3 бит").arg(width).arg(height).arg(bpp));
    } catch (const std::exception& e) {
        FStatus->setText(QString::fromStdString(e.what()));
    }
}
