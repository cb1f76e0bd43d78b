#pragma once
// A plain window that lists the pictures the game found and previews the selected one.

#include <QWidget>

class QLabel;
class QListWidget;

class TPictureListWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TPictureListWindow(QWidget* parent = nullptr);

  private:
    void ShowSelected();

    QListWidget* FList;
    QLabel* FPreview;
    QLabel* FStatus;
};
