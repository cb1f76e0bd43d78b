#pragma once
// A panel with an outer and an inner bevel of one pixel each and a centred caption.

#include <QWidget>

enum class TBevel { None, Lowered, Raised };

class TBevelPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TBevelPanel(QWidget* parent = nullptr, TBevel outer = TBevel::Raised,
                         TBevel inner = TBevel::None);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Width taken by the bevels on each side: the client area starts inside them.
    int BevelWidth() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TBevel FOuter;
    TBevel FInner;
    QString FCaption;
};
