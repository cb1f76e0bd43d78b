#pragma once
// A group box whose caption sits in its etched top line; children are placed relative to the
// box's own top-left corner.

#include <QWidget>

class TGroupBox : public QWidget {
    Q_OBJECT
  public:
    explicit TGroupBox(const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString FCaption;
};
