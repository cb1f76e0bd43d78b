#pragma once
// A group box whose caption sits in its etched top line; children are placed relative to the
// box's own top-left corner.

#include <QWidget>

class TGroupBox : public QWidget {
    Q_OBJECT
  public:
    explicit TGroupBox(const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    // Where the caption stands in the top line: as far from the right edge as from the left one at
    // least, narrowed to fit where it would come closer.
    QRect CaptionRect() const;
    QFont CaptionFont() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString FCaption;
};
