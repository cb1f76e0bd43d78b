#pragma once
// A group box whose caption sits in its etched top line; children are placed relative to the
// box's own top-left corner, with no margins kept for the style's frame. The caption is the box's
// title.

#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit TGroupBox(const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    // Where the caption stands in the top line: as far from the right edge as from the left one at
    // least, narrowed to fit where it would come closer.
    QRect CaptionRect() const;
    QFont CaptionFont() const;

    // Placed by its window, never by a layout: no size of its own as a plain control has none.
    QSize sizeHint() const override { return QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
