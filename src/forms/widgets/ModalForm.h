#pragma once
// A window shown modally: a fixed dialog frame whose title bar has only a close box. No button is
// the window's default or cancel button: Enter presses only the button that has the focus, and
// Escape closes nothing; the close box gives Cancel.

#include <QDialog>

class TModalForm : public QDialog {
    Q_OBJECT
  public:
    TModalForm(QWidget* parent, const QString& caption, int clientWidth, int clientHeight);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
