#include "forms/widgets/Accessibility.h"

#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/ModalForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>

namespace {

// Properties that tie a value control to the panel that shows its value.
constexpr char kValuePanel[] = "qdrValuePanel";
constexpr char kValueOf[] = "qdrValueOf";
constexpr char kOutOfTree[] = "qdrOutOfTree";

TBevelPanel* ValuePanel(const QWidget* control) {
    return qobject_cast<TBevelPanel*>(control->property(kValuePanel).value<QObject*>());
}

// Children in the tree: the shown ones. A hidden group (the step buttons of the other layout)
// would read as a second set of the same controls.
class TContainerAccessible : public QAccessibleWidget {
  public:
    TContainerAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    int childCount() const override { return int(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(Shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

  private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(o);
                w && !w->isWindow() && !w->isHidden() && !w->property(kOutOfTree).toBool())
                shown.append(w);
        return shown;
    }
};

// A panel: a frame around other controls, or a text that shows a value ("Собрано 30 %", the play
// time) and is named by the label that titles it.
class TPanelAccessible : public TContainerAccessible, public QAccessibleTextInterface {
  public:
    explicit TPanelAccessible(TBevelPanel* panel)
        : TContainerAccessible(panel, QAccessible::StaticText) {}

    // Asked each time: the interface may be made before the panel has its controls.
    QAccessible::Role role() const override {
        return Caption().isEmpty() && childCount() > 0 ? QAccessible::Pane
                                                       : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Caption();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Caption();
        return TContainerAccessible::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && role() == QAccessible::StaticText)
            return static_cast<QAccessibleTextInterface*>(this);
        return TContainerAccessible::interface_cast(t);
    }

    // The caption as read-only text without a cursor.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Caption().mid(start, end - start); }
    int characterCount() const override { return int(Caption().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

  private:
    QString Caption() const { return static_cast<TBevelPanel*>(widget())->Caption(); }
};

// A progress bar whose value reads as the bar shows it ("30%").
class TProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit TProgressAccessible(QProgressBar* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Bar()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

  private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(widget()); }
};

// A group box, named by its title.
class TGroupAccessible : public TContainerAccessible {
  public:
    explicit TGroupAccessible(QGroupBox* box) : TContainerAccessible(box, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QGroupBox*>(widget())->title().remove(u'&');
        return TContainerAccessible::text(t);
    }
};

// A tool button; one of a group of which exactly one is down reads as a radio button. The role
// is asked each time: the interface may be made before the button joins its group.
class TToolButtonAccessible : public QAccessibleWidget {
  public:
    explicit TToolButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override {
        if (Button()->isCheckable() && Button()->group() && Button()->group()->exclusive())
            return QAccessible::RadioButton;
        return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QString text = Button()->text().remove(u'&');
            return text.isEmpty() ? widget()->toolTip() : text;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = Button()->isCheckable();
        s.checked = Button()->isChecked();
        s.pressed = Button()->isDown();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            Button()->click();
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A track bar: a slider whose value reads as the panel beside it shows it, when it has one.
class TTrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit TTrackBarAccessible(QSlider* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const TBevelPanel* panel = ValuePanel(widget());
            return panel ? panel->Caption() : QString::number(Bar()->value());
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

  private:
    QSlider* Bar() const { return static_cast<QSlider*>(widget()); }
};

// A dialog whose tree leaves out what shows nothing.
class TDialogAccessible : public TContainerAccessible {
  public:
    explicit TDialogAccessible(QWidget* w) : TContainerAccessible(w, QAccessible::Dialog) {}
};

// Asked for each class of a control, its own first and QWidget last, each time before Qt's own
// interfaces are: a rule answers at the Qt class whose interface does not serve, and every other
// control keeps Qt's.
QAccessibleInterface* GameAccessible(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    // Qt reads a progress bar's value as a bare number, not as the bar shows it.
    if (className == QLatin1String("QProgressBar"))
        return new TProgressAccessible(static_cast<QProgressBar*>(w));
    // Qt's group box lists also its hidden controls and the panels left out of the tree.
    if (className == QLatin1String("QGroupBox"))
        return new TGroupAccessible(static_cast<QGroupBox*>(w));
    if (className == QLatin1String("QFrame")) {
        // Qt reads a frame as a border: a panel is a pane around controls or the text it shows,
        if (auto* panel = qobject_cast<TBevelPanel*>(w))
            return new TPanelAccessible(panel);
        // and the image control a picture.
        if (qobject_cast<TImageControl*>(w))
            return new QAccessibleWidget(w, QAccessible::Graphic);
        return nullptr;
    }
    // Qt reads a slider's own number; a track bar whose value a panel shows reads as the panel.
    if (className == QLatin1String("QSlider"))
        return new TTrackBarAccessible(static_cast<QSlider*>(w));
    // Qt's dialog lists also the controls of the game's windows left out of the tree.
    if (className == QLatin1String("QDialog") && qobject_cast<TModalForm*>(w))
        return new TDialogAccessible(w);
    // Qt reads a checkable tool button as a button, unaware that a group of which exactly one is
    // down makes radio buttons. Tool buttons with a menu keep Qt's own interface, which offers it.
    if (className == QLatin1String("QToolButton") && !static_cast<QToolButton*>(w)->menu())
        return new TToolButtonAccessible(static_cast<QAbstractButton*>(w));
    // Qt reads a window of plain widgets (the main window) as a filler, not a frame.
    if (className == QLatin1String("QWidget") && w->isWindow())
        return new TContainerAccessible(w, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(GameAccessible);
}

namespace {

TAccessibilityListener Listener;

// Whether a change is worth an event: someone listens.
bool Heard() {
    return Listener || QAccessible::isActive();
}

void Deliver(QAccessibleEvent& event) {
    if (Listener)
        Listener(event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace

void ReportProgressChange(QWidget* gauge, int progress) {
    // The platform's bridge hears it from the progress bar itself.
    if (!Listener)
        return;
    QAccessibleValueChangeEvent event(gauge, progress);
    Listener(event);
}

void ReportCaptionChange(QWidget* panel, const QString& before, const QString& after) {
    if (!Heard())
        return;
    // A panel out of the tree is heard through the control whose value it shows.
    if (auto* control = qobject_cast<QSlider*>(panel->property(kValueOf).value<QObject*>())) {
        QAccessibleValueChangeEvent event(control, control->value());
        Deliver(event);
        return;
    }
    QAccessibleTextUpdateEvent event(panel, 0, before, after);
    Deliver(event);
}

void SetAccessibilityListener(TAccessibilityListener listener) {
    Listener = std::move(listener);
}

const TAccessibilityListener& AccessibilityListener() {
    return Listener;
}

void ReadValueFrom(QWidget* control, TBevelPanel* panel) {
    control->setProperty(kValuePanel, QVariant::fromValue<QObject*>(panel));
    panel->setProperty(kValueOf, QVariant::fromValue<QObject*>(control));
    LeaveOutOfTree(panel);
}

void LeaveOutOfTree(QWidget* w) {
    w->setProperty(kOutOfTree, true);
}

void ReportCurrentItem(QAbstractItemView* view) {
    // Told also while no reader is known to listen: it is asked for only as the focus or the
    // current row changes.
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->hasFocus())
        return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    QAccessibleInterface* item = table ? table->cellAt(current.row(), current.column()) : nullptr;
    if (!item)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(face->indexOfChild(item));
    Deliver(event);
}
