// Fuzz target: BMP and DIB files straight into the reader.

#include "FuzzCheck.h"
#include "pictures/BmpReader.h"
#include "pictures/ColorProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDecodedPicture dib;
    try {
        ReadBmp(data, size, dib);
    } catch (const EQdrError&) {
        if (!dib.IsEmpty() || dib.Bpp() != 0)
            FuzzFail("a failed read changed the picture");
        return 0;
    }
    CheckPicture(dib);
    // An embedded colour profile is run on the pixels as the windows would run it.
    dib.ConvertTo24();
    ConvertToScreenColors(dib);
    return 0;
}
