#pragma once
// The core's settings and those only the windows read (the dialogs seam, the screen's size),
// saved when a scope starts and put back when it ends. Header-only, for the widget tests and the
// benchmarks: the core's tests link no windows.

#include "forms/Dialogs.h"
#include "forms/Screen.h"
#include "support/SettingsScope.h"

#include <QSize>

class TProgramSettingsScope : public TCoreSettingsScope {
  public:
    TProgramSettingsScope() : FDialogs(&Dialogs()), FScreenSize(ScreenSizeOverride()) {}
    ~TProgramSettingsScope() {
        ::SetDialogs(FDialogs);
        SetScreenSizeOverride(FScreenSize);
    }

    // Message boxes and modal windows go to dialogs; it must outlive the scope's use of it.
    TProgramSettingsScope& SetDialogs(TDialogs& dialogs) {
        ::SetDialogs(&dialogs);
        return *this;
    }
    // The primary screen's size as the windows see it.
    TProgramSettingsScope& SetScreenSize(const QSize& size) {
        SetScreenSizeOverride(size);
        return *this;
    }

  private:
    TDialogs* FDialogs;
    QSize FScreenSize;
};
