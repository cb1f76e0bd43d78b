// Program start: fill the picture library, then create the application and its window.

#include "forms/PictureListWindow.h"
#include "pictures/QdrUtils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    // The picture library is filled before the application object exists.
    ScanPictureFolder();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrela"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetLowColorDisplay(screen->depth() <= 8);

    TPictureListWindow window;
    window.show();
    return app.exec();
}
