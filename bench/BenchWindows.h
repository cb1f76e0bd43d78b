#pragma once
// What the window benchmarks share: a dialogs seam that shows nothing, a counter of paints, and
// the placing of a window on the suite's screen of a given ratio.

#include "forms/Dialogs.h"
#include "forms/Screen.h"
#include "forms/Services.h"
#include "pictures/PictureList.h"
#include "support/ScriptedRandom.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdint>
#include <string>

// Answers nothing and shows nothing; a message during the benchmark spoils it.
class TSilentDialogs : public TDialogs {
  public:
    QString LastMessage;

  protected:
    void ShowMessageBox(QWidget*, const QString& text, const QString&, TMsgIcon) override {
        LastMessage = text;
    }
    int Exec(QDialog&) override { return mrCancel; }
};

// Counts the paint events of the widgets it watches and sums their area.
class TPaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Events;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                Pixels += int64_t(r.width()) * r.height();
        }
        return false;
    }
    int64_t Events = 0;
    int64_t Pixels = 0;
};

// Puts the window on a screen of the given ratio (the suite sets up one of ratio 1 and one of 2).
inline bool PlaceOnScreenOfRatio(QWidget& window, double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) {
            window.move(screen->geometry().topLeft() + QPoint(20, 20));
            return true;
        }
    return false;
}

// The services of a window of the benchmarks over one picture: dialogs that show nothing, a
// scripted random source, a library of that picture alone and a screen of 1280 x 1024 to lay the
// window out for (the offscreen platform's own is small).
struct TBenchServices {
    explicit TBenchServices(const std::string& file) {
        Pictures.Add(file);
        Services.Random = &Random;
        Services.Dialogs = &Dialogs;
        Services.Pictures = &Pictures;
        Services.Screen = &Screen;
    }
    TBenchServices(const TBenchServices&) = delete;
    TBenchServices& operator=(const TBenchServices&) = delete;

    TSilentDialogs Dialogs;
    TScriptedRandom Random{{}, 2024};
    TPictureList Pictures;
    const TScreenOfSize Screen{QSize(1280, 1024)};
    TServices Services;
};
