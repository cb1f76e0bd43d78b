#pragma once
// What the widget tests share: a message-box seam that records instead of showing, a picture
// library of the test's own, the services the windows under test are made with, and pictures
// whose every cell has its own colour.

#include "forms/Dialogs.h"
#include "forms/PictureReading.h"
#include "forms/PreviewLoader.h"
#include "forms/Screen.h"
#include "forms/Services.h"
#include "game/Random.h"
#include "pictures/FastDib.h"
#include "pictures/PictureList.h"
#include "support/CellPictures.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every preview asked for so far has been read and shown (the dialogs read them on worker
// threads), with its error box if it failed.
inline void WaitForPreviews() {
    EXPECT_TRUE(QTest::qWaitFor([] { return TPreviewLoader::Running() == 0; }, 20000))
        << "a preview is still being read";
}

// Holds the reads of pictures until the test lets them go, so that a test sees a window while its
// picture is still being read, whatever the machine's speed. A read held longer than the limit
// goes on by itself and is counted, so that a window that waits for its own read on the GUI
// thread fails the test instead of hanging it. Released when the gate goes; a read that comes
// after that runs at once.
class TReadGate {
  public:
    explicit TReadGate(int limitMilliseconds = 10000);
    ~TReadGate();
    TReadGate(const TReadGate&) = delete;
    TReadGate& operator=(const TReadGate&) = delete;

    // A reader that holds every read until Release, then runs it through inner (as it is when
    // inner is empty). It may outlive the gate.
    TPictureReader Reader(TPictureReader inner = {}) const;
    // Lets every held read and every later one go.
    void Release();
    // Waits until count reads are held at once; false after the limit.
    bool WaitUntilHeld(int count = 1) const;
    // Reads held now, and reads that went on by themselves after the limit.
    int Held() const;
    int TimedOut() const;

  private:
    struct TState;
    std::shared_ptr<TState> F;
};

// Hands every event the watched object receives to a function while the recorder lives.
class TEventRecorder : public QObject {
  public:
    TEventRecorder(QObject* watched, std::function<void(QEvent*)> seen)
        : FWatched(watched), FSeen(std::move(seen)) {
        FWatched->installEventFilter(this);
    }
    ~TEventRecorder() override { FWatched->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWatched)
            FSeen(event);
        return false;
    }

  private:
    QObject* FWatched;
    std::function<void(QEvent*)> FSeen;
};

struct TShownMessage {
    QString Text;
    QString Caption;
    TMsgIcon Icon;
};

// Records every message box; modal dialogs are answered by a function of the test's choice. The
// windows given it in their services show their boxes and modal windows to it.
class TRecordingDialogs : public TDialogs {
  public:
    std::vector<TShownMessage> Messages;
    std::function<void(const TShownMessage&)> OnMessage;
    // Answers a modal dialog; without one, the dialog is cancelled.
    std::function<int(QDialog&)> OnModal;

  protected:
    void ShowMessageBox(QWidget*, const QString& text, const QString& caption,
                        TMsgIcon icon) override {
        Messages.push_back({text, caption, icon});
        if (OnMessage)
            OnMessage(Messages.back());
    }
    int Exec(QDialog& dialog) override;
};

// Shows a window and makes it the active one, so that the focus and the keys go where the player
// puts them. The offscreen platform does not always activate a window shown while another one is
// handling an event, so the application is told directly as well.
void ShowActive(QWidget& window);

// A picture library of the test's own, holding the given paths.
class TTestLibrary : public TPictureList {
  public:
    explicit TTestLibrary(const std::vector<std::string>& paths = {}) {
        for (const std::string& path : paths)
            Add(path);
    }
};

// The screen every widget test assumes; tests of other screens give the windows their own.
const TScreen& TestScreen();

// The services of a window under test: its boxes and modal windows go to dialogs, its pictures
// come from pictures, its random choices from random (the clock-seeded generator when none), its
// screen is TestScreen(), and pictures are read as they are.
TServices TestServices(TDialogs& dialogs, TPictureList* pictures = nullptr,
                       TRandomSource* random = nullptr);
// The same with real message boxes, no library and the clock-seeded generator, for a window that
// shows neither.
TServices TestServices();
