#pragma once
// What the widget tests share: a message-box seam that records instead of showing, a picture
// library of the test's own, and pictures whose every cell has its own colour.

#include "forms/Dialogs.h"
#include "forms/PreviewLoader.h"
#include "pictures/FastDib.h"
#include "support/CellPictures.h"
#include "support/ProgramSettingsScope.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Every preview asked for so far has been read and shown (the dialogs read them on worker
// threads), with its error box if it failed.
inline void WaitForPreviews() {
    EXPECT_TRUE(QTest::qWaitFor([] { return TPreviewLoader::Running() == 0; }, 20000))
        << "a preview is still being read";
}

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
// program's dialogs go to it for its lifetime.
class TRecordingDialogs : public TDialogs {
  public:
    TRecordingDialogs() { FSettings.SetDialogs(*this); }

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

  private:
    TProgramSettingsScope FSettings;
};

// Shows a window and makes it the active one, so that the focus and the keys go where the player
// puts them. The offscreen platform does not always activate a window shown while another one is
// handling an event, so the application is told directly as well.
void ShowActive(QWidget& window);

// Replaces the program's picture library with the given paths for the test's lifetime.
class TPictureLibraryScope : public TCoreSettingsScope {
  public:
    explicit TPictureLibraryScope(const std::vector<std::string>& paths) { SetPictures(paths); }
};
