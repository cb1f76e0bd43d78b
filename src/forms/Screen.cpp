#include "forms/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize Override;
QSize AvailableOverride;
} // namespace

QSize ScreenSize() {
    if (!Override.isEmpty())
        return Override;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

QSize ScreenAvailableSize() {
    if (!Override.isEmpty())
        return AvailableOverride.isEmpty() ? Override : AvailableOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

void SetScreenSizeOverride(const QSize& size, const QSize& available) {
    Override = size;
    AvailableOverride = available;
}

QSize ScreenSizeOverride() {
    return Override;
}

QSize ScreenAvailableSizeOverride() {
    return AvailableOverride;
}
