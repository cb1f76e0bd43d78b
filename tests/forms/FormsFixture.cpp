#include "FormsFixture.h"

#include "pictures/PictureList.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

int TRecordingDialogs::Exec(QDialog& dialog) {
    return OnModal ? OnModal(dialog) : mrCancel;
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (QApplication::activeWindow() != &window)
        QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
}
