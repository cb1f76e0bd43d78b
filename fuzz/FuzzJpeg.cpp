// Fuzz target: JPEG files straight into the reader, in both of its modes.

#include "FuzzCheck.h"
#include "pictures/ColorProfile.h"
#include "pictures/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length chooses the low-colour mode, so both decoder set-ups are explored.
    const bool quantizeAll = size % 2 == 1;
    // And the length chooses a reduced decode of some fraction of the picture, as the board and
    // the previews ask for above a ratio of 1.
    const int reduceX = int(size % 7), reduceY = int(size % 5);
    int wantedWidth = 0, wantedHeight = 0, fullWidth = 0, fullHeight = 0;
    const TJpegWantedSize wanted = [&](int width, int height, int& w, int& h) {
        fullWidth = width;
        fullHeight = height;
        w = wantedWidth = width / (1 + reduceX);
        h = wantedHeight = height / (1 + reduceY);
        return true;
    };
    TDecodedPicture dib;
    try {
        ReadJpeg(data, size, dib, quantizeAll, size % 3 == 0 ? wanted : TJpegWantedSize());
    } catch (const EQdrError&) {
        if (!dib.IsEmpty() || dib.Bpp() != 0)
            FuzzFail("a failed read changed the picture");
        return 0;
    }
    CheckPicture(dib);
    // A reduced picture still holds what was asked of it, and never more than the full size.
    if (fullWidth > 0 && (dib.Width() < wantedWidth || dib.Height() < wantedHeight ||
                          dib.Width() > fullWidth || dib.Height() > fullHeight))
        FuzzFail("a reduced decode has the wrong size");
    // A colour profile is run on the pixels as the windows would run it.
    dib.ConvertTo24();
    ConvertToScreenColors(dib);
    return 0;
}
