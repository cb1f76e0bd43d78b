#include "forms/PictureReading.h"

#include "pictures/QdrUtils.h"

namespace {
TPictureReader Reader;
}

void ReadShownPicture(const std::string& fileName, TFastDIB& dib) {
    if (Reader)
        Reader(fileName, dib);
    else
        LoadPicture(fileName, dib);
}

void SetPictureReader(TPictureReader reader) {
    Reader = std::move(reader);
}

const TPictureReader& PictureReader() {
    return Reader;
}
