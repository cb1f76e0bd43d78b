#pragma once
// The core's settings and those only the windows read (the dialogs seam, the screen's size, the
// reader of the pictures they show),
// saved when a scope starts and put back when it ends. Header-only, for the widget tests and the
// benchmarks: the core's tests link no windows.

#include "forms/Dialogs.h"
#include "forms/PictureReading.h"
#include "forms/Screen.h"
#include "support/SettingsScope.h"

#include <QSize>

#include <utility>

class TProgramSettingsScope : public TCoreSettingsScope {
  public:
    TProgramSettingsScope()
        : FDialogs(&Dialogs()), FScreenSize(ScreenSizeOverride()),
          FAvailableSize(ScreenAvailableSizeOverride()), FReader(PictureReader()) {}
    ~TProgramSettingsScope() {
        ::SetDialogs(FDialogs);
        SetScreenSizeOverride(FScreenSize, FAvailableSize);
        ::SetPictureReader(FReader);
    }

    // Message boxes and modal windows go to dialogs; it must outlive the scope's use of it.
    TProgramSettingsScope& SetDialogs(TDialogs& dialogs) {
        ::SetDialogs(&dialogs);
        return *this;
    }
    // The primary screen's size as the windows see it, and the part of it left to windows by the
    // desktop's panels (the whole screen when empty).
    TProgramSettingsScope& SetScreenSize(const QSize& size, const QSize& available = QSize()) {
        SetScreenSizeOverride(size, available);
        return *this;
    }

    // The windows read the pictures they show through reader.
    TProgramSettingsScope& SetPictureReader(TPictureReader reader) {
        ::SetPictureReader(std::move(reader));
        return *this;
    }

  private:
    TDialogs* FDialogs;
    QSize FScreenSize;
    QSize FAvailableSize;
    TPictureReader FReader;
};
