#pragma once
// Stand-ins for the class library's standard controls where Qt's own behave otherwise: the keys of
// a track bar, a list box that always keeps its selected row, and Enter on a focused button.

#include <QListWidget>
#include <QSlider>

class QKeyEvent;

// A horizontal track bar with the platform's keys: Left and Up lower the position by one line,
// Right and Down raise it; Page Up lowers it by one page, Page Down raises it; Home and End go to
// the ends. Each key is one of the bar's actions, as a drag or a click beside the thumb is, also
// where the position stays.
class TTrackBar : public QSlider {
    Q_OBJECT
  public:
    explicit TTrackBar(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A single-selection list box the player cannot empty: Ctrl+click or Ctrl+Space on the selected
// row leaves it selected, and so does a click beside the rows, so the selected row and the current
// one are always the same. With the focus, once the keyboard is used in its window, the current
// row is framed by a dotted line.
class TListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit TListBox(QWidget* parent = nullptr);

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

// Enter (either key) on a focused push or bitmap button presses it, as Space does; true when the
// key was used so.
bool PressFocusedButton(const QKeyEvent* event, QWidget* focus);
