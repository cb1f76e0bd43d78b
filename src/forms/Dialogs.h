#pragma once
// Message boxes and modal windows go through one seam, so that widget tests can answer them
// without a real modal loop. Errors that escape a handler are shown in the standard error box.

#include <QEvent>
#include <QString>

#include <exception>
#include <functional>

class QDialog;
class QWidget;

// The application's title, the caption of its message boxes.
inline const QString kAppTitle = QStringLiteral("Quadrela");

enum class TMsgIcon { Information, Warning, Error };

// Modal results.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // A modal message box with one OK button.
    void MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgIcon icon);
    // Shows a dialog modally and returns its result (mrOk, mrCancel, ...).
    int ShowModal(QDialog& dialog);

  protected:
    // How the seam shows them; every top-level window has been told of the opening before.
    virtual void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                TMsgIcon icon) = 0;
    virtual int Exec(QDialog& dialog) = 0;
};

// The event every top-level window receives, synchronously, just before a modal window or a
// message box opens. The modal window takes the mouse: a button held down now is released there,
// so whatever waits for that release ends.
QEvent::Type ModalOpeningEvent();

// Real message boxes and exec().
TDialogs& RealDialogs();

// The standard error box's text: the message, with "." appended when its last character comes
// after "." in the character table.
QString ErrorBoxText(const QString& message);
// The standard error box through dialogs: that text, the application's title, the error icon, OK.
void ShowErrorBox(TDialogs& dialogs, QWidget* parent, const std::exception& error);

// Runs a handler; an error that escapes it is shown in the standard error box through dialogs and
// the program goes on. Qt never sees an exception cross its event loop.
void Guarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& handler);

// A slot for connect(): runs form's handler inside the guard of the form's dialogs, with the
// signal's arguments (or the first of them the handler takes).
template <class TForm, class... TArgs>
auto GuardedHandler(TForm* form, void (TForm::*handler)(TArgs...)) {
    return [form, handler](TArgs... args) {
        Guarded(*form->Services().Dialogs, form, [&] { (form->*handler)(args...); });
    };
}
