#pragma once
// The program-wide settings the core reads (the random source, the low-colour flag, the picture
// library, the picture-size cap), saved when a scope starts and put back when it ends, so that
// no test leaves one behind for the next. Header-only: the benchmarks take it too.

#include "game/Random.h"
#include "pictures/FastDib.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"

#include <cstdint>
#include <string>
#include <vector>

class TCoreSettingsScope {
  public:
    TCoreSettingsScope()
        : FRandom(&ProgramRandom()), FLowColor(LowColorDisplay()), FMaxDibPixels(MaxDibPixels()) {
        for (int i = 0; i < PictureList().Count(); ++i)
            FPictures.push_back(PictureList()[i]);
    }
    ~TCoreSettingsScope() {
        SetProgramRandom(FRandom);
        ::SetLowColorDisplay(FLowColor);
        ::SetMaxDibPixels(FMaxDibPixels);
        SetPictures(FPictures);
    }
    TCoreSettingsScope(const TCoreSettingsScope&) = delete;
    TCoreSettingsScope& operator=(const TCoreSettingsScope&) = delete;

    // The generator the program draws from; it must outlive the scope's use of it.
    TCoreSettingsScope& SetRandom(TRandomSource& random) {
        SetProgramRandom(&random);
        return *this;
    }
    TCoreSettingsScope& SetLowColorDisplay(bool lowColor) {
        ::SetLowColorDisplay(lowColor);
        return *this;
    }
    // The picture library holds exactly these paths.
    TCoreSettingsScope& SetPictures(const std::vector<std::string>& paths) {
        PictureList().Clear();
        for (const std::string& path : paths)
            PictureList().Add(path);
        return *this;
    }
    TCoreSettingsScope& SetMaxDibPixels(int64_t pixels) {
        ::SetMaxDibPixels(pixels);
        return *this;
    }

  private:
    TRandomSource* FRandom;
    bool FLowColor;
    int64_t FMaxDibPixels;
    std::vector<std::string> FPictures;
};
