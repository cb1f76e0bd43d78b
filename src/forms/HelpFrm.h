#pragma once
// The help window: the game's instructions in a read-only text box and a button that closes it.

#include "forms/widgets/ModalForm.h"

class QPlainTextEdit;
class QPushButton;

class THelpForm : public TModalForm {
    Q_OBJECT
  public:
    explicit THelpForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BtnClose;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The instructions, one line of the text box each.
extern const char* const kHelpLines[56];
