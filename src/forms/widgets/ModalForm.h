#pragma once
// A window shown modally: a fixed dialog frame whose title bar has only a close box. Escape does
// not close it (no button of these windows is the cancel button); the close box gives Cancel.

#include <QDialog>

class TModalForm : public QDialog {
    Q_OBJECT
  public:
    TModalForm(QWidget* parent, const QString& caption, int clientWidth, int clientHeight);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
