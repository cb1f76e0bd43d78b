// Program start: fill the picture library, create the application, its main window and run.

#include "forms/MainFrm.h"
#include "forms/QtSettings.h"
#include "forms/QtTranslation.h"
#include "forms/Services.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace {

// The icon of every window: dialogs and message boxes take the application's.
QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quadrela-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char* argv[]) {
    // The picture library is filled before the application object exists.
    TPictureList pictures;
    ScanPictureFolder(pictures, PictureFolder());

    // The icons live in the window library, which is linked statically.
    Q_INIT_RESOURCE(quadrela);
    QApplication app(argc, argv);
    // The name only: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Quadrela"));
    // Ties the windows to the menu entry (the application id on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.quadrela"));
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Every text of the game is Russian, so Qt's own are too, whatever the system's locale.
    InstallQtTranslation();
    // Nothing is kept between runs, also not by Qt's own widgets.
    KeepNoSettings();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetLowColorDisplay(screen->depth() <= 8);

    TMainForm window(ProgramServices(pictures));
    if (window.Terminated())
        return 0;
    window.show();
    window.CenterOnScreen();
    return app.exec();
}
