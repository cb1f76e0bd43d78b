#pragma once
// Long work shows itself: while a picture is read, decoded, fitted and drawn, the wait cursor
// shows over all of the game's windows.

#include <QCursor>
#include <QGuiApplication>

// Holds the wait cursor for its lifetime. Scopes nest; an error leaving the scope takes the
// cursor down before the error box shows, so the box and the windows show the arrow again.
class TWaitCursor {
  public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};
