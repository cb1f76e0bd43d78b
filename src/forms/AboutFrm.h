#pragma once
// The about window: the program's name, what it is, who made it; closed with its close box.

#include "forms/widgets/ModalForm.h"

class QLabel;

class TAboutForm : public TModalForm {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label8;
    QLabel* Label3;
    QLabel* Label7;
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label6;
};
