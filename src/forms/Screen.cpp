/*
 * Answers the primary screen's full and usable sizes by asking Qt on each call. When Qt reports no
 * primary screen, it answers 1024 x 768.
 */
#include "forms/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class TRealScreen : public TScreen {
  public:
    QSize Size() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize(1024, 768);
    }
    QSize Available() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // This falls back to the same size as Size(), so the usable part never exceeds the whole
        // screen.
        return screen ? screen->availableGeometry().size() : QSize(1024, 768);
    }
};

} // namespace

TScreen& RealScreen() {
    // Holds nothing: it asks Qt each time.
    static TRealScreen real;
    return real;
}
