#pragma once
// The settings the core keeps program-wide (the low-colour flag, the picture-size cap: the
// decoders read them on any thread), saved when a scope starts and put back when it ends, so
// that no test leaves one behind for the next. Header-only: the benchmarks take it too.

#include "pictures/FastDib.h"
#include "pictures/QdrUtils.h"

#include <cstdint>

class TCoreSettingsScope {
  public:
    TCoreSettingsScope() : FLowColor(LowColorDisplay()), FMaxDibPixels(MaxDibPixels()) {}
    ~TCoreSettingsScope() {
        ::SetLowColorDisplay(FLowColor);
        ::SetMaxDibPixels(FMaxDibPixels);
    }
    TCoreSettingsScope(const TCoreSettingsScope&) = delete;
    TCoreSettingsScope& operator=(const TCoreSettingsScope&) = delete;

    TCoreSettingsScope& SetLowColorDisplay(bool lowColor) {
        ::SetLowColorDisplay(lowColor);
        return *this;
    }
    TCoreSettingsScope& SetMaxDibPixels(int64_t pixels) {
        ::SetMaxDibPixels(pixels);
        return *this;
    }

  private:
    bool FLowColor;
    int64_t FMaxDibPixels;
};
