#pragma once
// Long work shows itself: while a picture is read, decoded, fitted and drawn, the wait cursor
// shows over all of the game's windows; while a preview is read on a worker, over that preview.

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

// Holds the wait cursor for its lifetime. Scopes nest; an error leaving the scope takes the
// cursor down before the error box shows, so the box and the windows show the arrow again.
class TWaitCursor {
  public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Holds the wait cursor over one control for its lifetime, for work that goes on while its window
// answers the player: the rest of the window keeps its own cursor. The control's cursor comes back
// afterwards; a control that has gone meanwhile is left alone.
class TWaitCursorOver {
  public:
    explicit TWaitCursorOver(QWidget* control)
        : FControl(control), FHadCursor(control->testAttribute(Qt::WA_SetCursor)),
          FCursor(control->cursor()) {
        control->setCursor(Qt::WaitCursor);
    }
    ~TWaitCursorOver() {
        if (!FControl)
            return;
        if (FHadCursor)
            FControl->setCursor(FCursor);
        else
            FControl->unsetCursor();
    }
    TWaitCursorOver(const TWaitCursorOver&) = delete;
    TWaitCursorOver& operator=(const TWaitCursorOver&) = delete;

  private:
    QPointer<QWidget> FControl;
    bool FHadCursor;
    QCursor FCursor;
};
