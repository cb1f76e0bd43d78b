#include "forms/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <stdexcept>

namespace {

// The window a message box stands centred over: the window it belongs to once that is shown,
// else the nearest shown window it was opened from (a dialog still being made, whose choice
// of picture failed, is not on screen yet), else the main window.
QWidget* MessageBoxOwner(QWidget* parent) {
    for (QWidget* w = parent; w; w = w->window()->parentWidget())
        if (w->window()->isVisible())
            return w->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainForm") && w->isVisible())
            return w;
    return parent;
}

// Keeps a message box centred over a window. Qt places a box before the box takes its final
// size, which it does as it is shown; the box is moved again then, before it reaches the screen.
class TCentreOver : public QObject {
  public:
    TCentreOver(QWidget* box, QWidget* owner) : QObject(box), FBox(box), FOwner(owner) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FBox && FOwner && event->type() == QEvent::Resize) {
            const QPoint centre = FOwner->geometry().center();
            FBox->move(centre.x() - FBox->width() / 2, centre.y() - FBox->height() / 2);
        }
        return false;
    }

  private:
    QWidget* FBox;
    QPointer<QWidget> FOwner;
};

class TRealDialogs : public TDialogs {
  protected:
    void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                        TMsgIcon icon) override {
        const QMessageBox::Icon qicon = icon == TMsgIcon::Information ? QMessageBox::Information
                                        : icon == TMsgIcon::Warning   ? QMessageBox::Warning
                                                                      : QMessageBox::Critical;
        QWidget* owner = MessageBoxOwner(parent);
        QMessageBox box(qicon, caption, text, QMessageBox::Ok, owner);
        if (owner && owner->isVisible())
            new TCentreOver(&box, owner);
        box.exec();
    }
    int Exec(QDialog& dialog) override {
        return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
    }
};

void TellModalOpening() {
    // A window may close while it is told (and so leave the list): a copy is walked.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        QEvent opening(ModalOpeningEvent());
        QApplication::sendEvent(window, &opening);
    }
}

} // namespace

QEvent::Type ModalOpeningEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void TDialogs::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                          TMsgIcon icon) {
    TellModalOpening();
    ShowMessageBox(parent, text, caption, icon);
}

int TDialogs::ShowModal(QDialog& dialog) {
    TellModalOpening();
    return Exec(dialog);
}

TDialogs& RealDialogs() {
    // Holds nothing: every window's boxes may go through the one object.
    static TRealDialogs real;
    return real;
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(TDialogs& dialogs, QWidget* parent, const std::exception& error) {
    dialogs.MessageBox(parent, ErrorBoxText(QString::fromUtf8(error.what())), kAppTitle,
                       TMsgIcon::Error);
}

void Guarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(dialogs, parent, e);
    } catch (...) {
        ShowErrorBox(dialogs, parent, std::runtime_error("Unknown error"));
    }
}
