/*
 * Runs a read through the reader, or directly when none is set.
 */
#include "forms/PictureReading.h"

void ReadShownPicture(const TPictureReader& reader, const std::string& fileName,
                      const TPictureRead& read) {
    if (reader)
        reader(fileName, read);
    else
        read();
}
