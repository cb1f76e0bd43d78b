#pragma once
// A horizontal gauge from 0 to 100: the filled part in one colour, the rest white, and the value
// with a percent sign in the middle, drawn inverted against the bar. A progress bar to assistive
// technology, with its percentage as its value.

#include "core/Types.h"

#include <QProgressBar>

class TGauge : public QProgressBar {
    Q_OBJECT
  public:
    explicit TGauge(QWidget* parent = nullptr);

    int Progress() const { return value(); }
    void SetProgress(int progress);
    // The text shown, such as "30%".
    QString Text() const { return text(); }
    QString text() const override;

    // Placed by its window, never by a layout: no size of its own as a plain control has none.
    QSize sizeHint() const override { return QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    TColor FForeColor = RGBColor(255, 167, 79);
};
