#include "forms/widgets/StdControls.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/FocusCues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    InstallAccessibility();
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
    // Qt raises a horizontal slider with Up and Page Up; the platform's track bar lowers it.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

namespace {

// A row's text one pixel above its place in the middle of the row: the row is as high as the
// font, and the text's lowest line (its underscores) would lie under the focus frame's bottom
// line.
class TRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The row's face over its whole height, then the text raised within it.
        QStyleOptionViewItem face = option;
        initStyleOption(&face, index);
        face.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &face, painter, widget);
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
        QStyleOptionViewItem raised = option;
        raised.rect.translate(0, -1);
        QStyledItemDelegate::paint(painter, raised, index);
        painter->restore();
    }
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TRowDelegate(this));
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // A reader hears which picture is chosen, not only that a list took the focus.
    ReportCurrentItem(this);
}

void TListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListWidget::currentChanged(current, previous);
    ReportCurrentItem(this);
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // A click of the player beside the rows leaves the selection as it is.
    if (event && !index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Qt deselects the selected row on Ctrl+click and Ctrl+Space: such a command keeps the
    // selection, or selects a row that was not selected yet as any click does.
    if (!(command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
        return command;
    if (index.isValid() && !selectionModel()->isSelected(index))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return QItemSelectionModel::NoUpdate;
}

void TListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // Fusion marks the focused row by a shade of the selection colour alone, which cannot be told
    // from the selection; the platform's list box frames it with a dotted line in its text colour.
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !FocusCuesShown(window()) || !current.isValid())
        return;
    QPainter p(viewport());
    const bool selected = selectionModel()->isSelected(current);
    p.setPen(QPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 0,
                  Qt::DotLine));
    p.drawRect(visualRect(current).adjusted(0, 0, -1, -1));
}

bool PressFocusedButton(const QKeyEvent* event, QWidget* focus) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QAbstractButton* button = qobject_cast<QPushButton*>(focus);
    if (!button)
        button = qobject_cast<QToolButton*>(focus);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}
