/*
 * Backs the widget-test helpers: a gate that holds picture reads, the recording dialogs' modal
 * answer, the test screen and services, and window activation. The gate keeps its state behind a
 * shared pointer that each reader captures, so a reader may outlive the gate. A read waits on a
 * mutex and condition variable until Release opens the gate or the limit runs out. Each change to
 * Held is announced on the same condition variable, and WaitUntilHeld waits there.
 */
#include "FormsFixture.h"

#include "pictures/PictureList.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>

// The mutex and condition variable are mutable so that the const readers can lock them; Open is
// only ever set to true.
struct TReadGate::TState {
    std::chrono::milliseconds Limit;
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    bool Open = false;
    int Held = 0;
    int TimedOut = 0;
};

TReadGate::TReadGate(int limitMilliseconds) : F(std::make_shared<TState>()) {
    F->Limit = std::chrono::milliseconds(limitMilliseconds);
}

// Opening the gate on destruction stops held reads from waiting out the full limit.
TReadGate::~TReadGate() {
    Release();
}

TPictureReader TReadGate::Reader(TPictureReader inner) const {
    return [state = F, inner](const std::string& fileName, const TPictureRead& read) {
        {
            std::unique_lock<std::mutex> lock(state->Lock);
            ++state->Held;
            state->Changed.notify_all();
            // wait_for with a predicate returns false only when the limit passes with the gate
            // still shut; that read is counted and then goes on.
            if (!state->Changed.wait_for(lock, state->Limit, [&] { return state->Open; }))
                ++state->TimedOut;
            --state->Held;
        }
        // The read runs after the lock is dropped, so other reads and Release are not blocked by
        // it.
        ReadShownPicture(inner, fileName, read);
    };
}

void TReadGate::Release() {
    const std::lock_guard<std::mutex> lock(F->Lock);
    F->Open = true;
    F->Changed.notify_all();
}

bool TReadGate::WaitUntilHeld(int count) const {
    std::unique_lock<std::mutex> lock(F->Lock);
    return F->Changed.wait_for(lock, F->Limit, [&] { return F->Held >= count; });
}

int TReadGate::Held() const {
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->Held;
}

int TReadGate::TimedOut() const {
    const std::lock_guard<std::mutex> lock(F->Lock);
    return F->TimedOut;
}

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
    // If the platform has not made the window active after the wait, the application is told
    // directly.
    if (QApplication::activeWindow() != &window)
        QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
}
