#include "forms/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <stdexcept>

namespace {

class TRealDialogs : public TDialogs {
  protected:
    void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                        TMsgIcon icon) override {
        const QMessageBox::Icon qicon = icon == TMsgIcon::Information ? QMessageBox::Information
                                        : icon == TMsgIcon::Warning   ? QMessageBox::Warning
                                                                      : QMessageBox::Critical;
        QMessageBox box(qicon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
    int Exec(QDialog& dialog) override {
        return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
    }
};

TDialogs* Current = nullptr;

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

TDialogs& Dialogs() {
    static TRealDialogs real;
    return Current ? *Current : real;
}

TDialogs* SetDialogs(TDialogs* dialogs) {
    TDialogs* previous = &Dialogs();
    Current = dialogs;
    return previous;
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* parent, const std::exception& error) {
    Dialogs().MessageBox(parent, ErrorBoxText(QString::fromUtf8(error.what())), kAppTitle,
                         TMsgIcon::Error);
}

void Guarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(parent, e);
    } catch (...) {
        ShowErrorBox(parent, std::runtime_error("Unknown error"));
    }
}
