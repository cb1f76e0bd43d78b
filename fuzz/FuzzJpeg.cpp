// Fuzz target: JPEG files straight into the reader, in both of its modes.

#include "FuzzCheck.h"
#include "pictures/ColorProfile.h"
#include "pictures/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length chooses the low-colour mode, so both decoder set-ups are explored.
    const bool quantizeAll = size % 2 == 1;
    TFastDIB dib;
    try {
        ReadJpeg(data, size, dib, quantizeAll);
    } catch (const EQdrError&) {
        if (!dib.IsEmpty() || dib.Bpp() != 0)
            FuzzFail("a failed read changed the picture");
        return 0;
    }
    CheckPicture(dib);
    // A colour profile is run on the pixels as the windows would run it.
    dib.ConvertTo24();
    ConvertToScreenColors(dib);
    return 0;
}
