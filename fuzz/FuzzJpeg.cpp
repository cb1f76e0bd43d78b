// Fuzz target: JPEG files straight into the reader, in both of its modes.

#include "FuzzCheck.h"
#include "pictures/ColorProfile.h"
#include "pictures/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length chooses the low-colour mode, so both decoder set-ups are explored.
    const bool quantizeAll = size % 2 == 1;
    // And the length chooses a reduced decode at one of the eighths the reader takes (or an
    // answer it ignores), as the board and the previews ask for.
    const int asked = int(size % 5) == 4 ? 3 : 1 << (size % 5);
    int fullWidth = 0, fullHeight = 0;
    const TJpegWantedSize wanted = [&](int width, int height) {
        fullWidth = width;
        fullHeight = height;
        return asked;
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
    // A reduced picture has the eighths asked for (rounded up), any other answer the full size.
    const int eighths = asked == 1 || asked == 2 || asked == 4 ? asked : 8;
    if (fullWidth > 0 && ((dib.Width() != (int64_t(fullWidth) * eighths + 7) / 8 ||
                           dib.Height() != (int64_t(fullHeight) * eighths + 7) / 8)))
        FuzzFail("a reduced decode has the wrong size");
    // A colour profile is run on the pixels as the windows would run it.
    dib.ConvertTo24();
    ConvertToScreenColors(dib);
    return 0;
}
