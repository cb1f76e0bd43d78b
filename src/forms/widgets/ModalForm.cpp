/*
 * Makes a fixed-size modal dialog and handles its keys. The constructor sets the size, modality,
 * focus cues and accessibility. Before each showing, `showEvent` clears auto-default on every push
 * button. `keyPressEvent` keeps Escape and Enter away from `QDialog`'s own handling.
 */
#include "forms/widgets/ModalForm.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/FixedSize.h"
#include "forms/widgets/FocusCues.h"
#include "forms/widgets/StdControls.h"

#include <QKeyEvent>
#include <QPushButton>

TModalForm::TModalForm(QWidget* parent, const QString& caption, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    SetFixedWindowSize(*this, clientWidth, clientHeight);
    setModal(true);
    InstallFocusCues();
    InstallAccessibility();
}

void TModalForm::showEvent(QShowEvent* event) {
    SetFixedWindowSize(*this, width(), height());
    // Qt would make the first push button of a dialog its default when it is shown.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // Auto-default is cleared before `QDialog::showEvent`, so no button has it when the dialog is
    // shown.
    QDialog::showEvent(event);
}

void TModalForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Skipping `QDialog::keyPressEvent` keeps it from rejecting the dialog; the ignored key
        // passes on to the parent.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When no focused button takes the key, it is ignored and passes on; `QDialog`'s handler
        // never sees it.
        if (!PressFocusedButton(event, focusWidget()))
            event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
