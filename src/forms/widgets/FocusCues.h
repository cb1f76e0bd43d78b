#pragma once
// Focus shown once the keyboard is used. Qt's styles draw the focus of a control only in a window
// whose focus last moved by Tab; the platform shows it from the first key pressed in a window on,
// whatever the key, until the mouse moves the focus.

class QWidget;

// Starts watching the keys of every window; called by each window as it is made.
void InstallFocusCues();
// Shows the focus in window from now on, as a key pressed there would.
void ShowFocusCues(QWidget* window);
bool FocusCuesShown(const QWidget* window);
