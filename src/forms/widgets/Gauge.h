#pragma once
// A horizontal gauge from 0 to 100: the filled part in one colour, the rest white, and the value
// with a percent sign in the middle, drawn inverted against the bar.

#include "core/Types.h"

#include <QWidget>

class TGauge : public QWidget {
    Q_OBJECT
  public:
    explicit TGauge(QWidget* parent = nullptr);

    int Progress() const { return FProgress; }
    void SetProgress(int progress);
    // The text shown, such as "30%".
    QString Text() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int FProgress = 0;
    TColor FForeColor = RGBColor(255, 167, 79);
};
