#pragma once
// A panel with an outer and an inner bevel of one pixel each and a centred caption: a frame that
// draws its bevels itself.

#include <QFrame>

enum class TBevel { None, Lowered, Raised };

class TBevelPanel : public QFrame {
    Q_OBJECT
  public:
    explicit TBevelPanel(QWidget* parent = nullptr, TBevel outer = TBevel::Raised,
                         TBevel inner = TBevel::None);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Width taken by the bevels on each side: the client area starts inside them.
    int BevelWidth() const;

    // Placed by its window or given a fixed size: no size of its own as a plain control has none.
    QSize sizeHint() const override { return QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TBevel FOuter;
    TBevel FInner;
    QString FCaption;
};
