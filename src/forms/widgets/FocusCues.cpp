/*
 * Turns on a window's keyboard focus cues as soon as a key is pressed in it. One application-wide
 * filter sees each key press and marks the window of the widget it went to. The focused widget
 * then repaints to show its cue.
 */
#include "forms/widgets/FocusCues.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class TFocusCues : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
            ShowFocusCues(static_cast<QWidget*>(watched)->window());
        // Returning false lets the key still reach its widget.
        return false;
    }
};

} // namespace

void InstallFocusCues() {
    static TFocusCues* cues = nullptr;
    // Installs only once, and only after the application exists.
    if (cues || !qApp)
        return;
    cues = new TFocusCues(qApp);
    qApp->installEventFilter(cues);
}

void ShowFocusCues(QWidget* window) {
    if (!window || window->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focus = window->focusWidget())
        focus->update();
}

bool FocusCuesShown(const QWidget* window) {
    return window && window->testAttribute(Qt::WA_KeyboardFocusChange);
}
