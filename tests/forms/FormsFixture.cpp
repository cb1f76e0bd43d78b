#include "FormsFixture.h"

#include "pictures/PictureList.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

int TRecordingDialogs::Exec(QDialog& dialog) {
    return OnModal ? OnModal(dialog) : mrCancel;
}

const TScreen& TestScreen() {
    // The offscreen platform's screen is small.
    static const TScreenOfSize screen(QSize(1280, 1024));
    return screen;
}

TServices TestServices(TDialogs& dialogs, TPictureList* pictures, TRandomSource* random) {
    TServices services;
    services.Random = random ? random : &ProgramRandom();
    services.Dialogs = &dialogs;
    services.Pictures = pictures;
    services.Screen = &TestScreen();
    return services;
}

TServices TestServices() {
    return TestServices(RealDialogs());
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (QApplication::activeWindow() != &window)
        QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
}
