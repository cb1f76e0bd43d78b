#include "forms/PictureReading.h"

#include <mutex>

namespace {

// Set on the GUI thread, read by the dialogs' workers as well.
std::mutex ReaderLock;
TPictureReader Reader;

} // namespace

void ReadShownPicture(const std::string& fileName, const TPictureRead& read) {
    const TPictureReader reader = PictureReader();
    if (reader)
        reader(fileName, read);
    else
        read();
}

void SetPictureReader(TPictureReader reader) {
    const std::lock_guard<std::mutex> lock(ReaderLock);
    Reader = std::move(reader);
}

TPictureReader PictureReader() {
    const std::lock_guard<std::mutex> lock(ReaderLock);
    return Reader;
}
