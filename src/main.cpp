// Program start: fill the picture library, create the application, its main window and run.

#include "forms/MainFrm.h"
#include "pictures/QdrUtils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    // The picture library is filled before the application object exists.
    ScanPictureFolder();

    QApplication app(argc, argv);
    // The name only: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Quadrela"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetLowColorDisplay(screen->depth() <= 8);

    TMainForm window;
    if (window.Terminated())
        return 0;
    window.show();
    window.CenterOnScreen();
    return app.exec();
}
