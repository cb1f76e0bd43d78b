#pragma once
// What every fuzz target does with a picture a reader accepted: the 24-bit conversion must agree
// with the pixels as read, and fitting into a few boxes must either succeed within the box or
// raise one of the game's errors.

#include "core/QdrError.h"
#include "pictures/FastDib.h"
#include "pictures/QdrUtils.h"

#include <cstdio>
#include <cstdlib>

// The largest picture the fuzz targets let the readers make.
inline constexpr int64_t kFuzzMaxPixels = 1 << 24;

// Pictures above this size are read but not converted and fitted: those steps only cost time
// here, and the readers' handling of large headers is what the fuzzer should spend it on.
inline constexpr int64_t kFuzzCheckPixels = 1 << 20;

inline void FuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void CheckPicture(TDecodedPicture& dib) {
    if (dib.Width() <= 0 || dib.Height() <= 0)
        FuzzFail("a picture without pixels was accepted");
    if (int64_t(dib.Width()) * dib.Height() > kFuzzCheckPixels)
        return;
    TDecodedPicture converted;
    converted.CopyFrom(dib);
    converted.ConvertTo24();
    if (converted.Bpp() != (dib.Bpp() == 32 ? 32 : 24) || converted.Width() != dib.Width() ||
        converted.Height() != dib.Height())
        FuzzFail("the conversion changed the size or gave the wrong depth");
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            if (converted.Pixel(x, y) != dib.Pixel(x, y))
                FuzzFail("a converted pixel differs from the pixel as read");
    static const int boxes[][2] = {{148, 111}, {802, 604}, {1, 1}, {7, 300}};
    for (const auto& box : boxes) {
        TDecodedPicture fitted;
        fitted.CopyFrom(converted);
        try {
            FitPicture(fitted, box[0], box[1]);
        } catch (const EQdrError&) {
            continue;
        }
        if (fitted.Width() > box[0] || fitted.Height() > box[1])
            FuzzFail("the fitted picture does not fit its box");
        if (fitted.Width() > converted.Width() || fitted.Height() > converted.Height())
            FuzzFail("fitting enlarged the picture");
    }
}

// Each fuzz target is a program of its own that includes this header once.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Headers may claim pictures of hundreds of megapixels; allocating them only slows the
    // search, and the bound itself is covered by the tests.
    SetMaxDibPixels(kFuzzMaxPixels);
    return 0;
}
