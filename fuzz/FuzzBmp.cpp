// Fuzz target: BMP and DIB files straight into the reader.

#include "FuzzCheck.h"
#include "pictures/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFastDIB dib;
    try {
        ReadBmp(data, size, dib);
    } catch (const EQdrError&) {
        if (!dib.IsEmpty() || dib.Bpp() != 0)
            FuzzFail("a failed read changed the picture");
        return 0;
    }
    CheckPicture(dib);
    return 0;
}
