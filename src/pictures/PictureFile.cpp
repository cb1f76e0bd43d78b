/*
 * Reads picture files into decoded pictures, choosing the decoder by the lower-cased extension. A
 * JPEG file is read whole into memory and decoded under the program-wide low-colour flag; the
 * game's own too-large and refused errors are raised again with the file's name, while the
 * decoder's numbered errors pass through as they are. Every BMP or DIB error is renamed. A picture
 * left below 24 bits is then converted, and a failed allocation at any step becomes "Out of
 * memory".
 */
#include "pictures/PictureFile.h"

#include "core/QdrError.h"
#include "pictures/BmpReader.h"
#include "pictures/FileReader.h"
#include "pictures/PictureList.h"

#include <atomic>
#include <new>

namespace {

// Read by the readers on the dialogs' worker threads as well.
std::atomic<bool> LowColor{false};

std::string PictureReadError(const std::string& fileName, const std::string& reason) {
    return "Не удаётся прочитать картинку " + fileName + ": " + reason;
}

} // namespace

void SetLowColorDisplay(bool lowColor) {
    LowColor.store(lowColor, std::memory_order_relaxed);
}
bool LowColorDisplay() {
    return LowColor.load(std::memory_order_relaxed);
}

void ReadJpegFile(TDecodedPicture& dib, const std::string& fileName, const TJpegWantedSize& wanted,
                  TDecodedRows* rows) {
    const TFileBlock file = ReadFileBlock(fileName);
    try {
        ReadJpeg(file.Bytes.get(), file.Size, dib, LowColorDisplay(), wanted, rows);
    } catch (const EPictureTooLarge& e) {
        // The decoder's own errors keep their numbered form; the game's refusals name the file.
        throw EPictureTooLarge(PictureReadError(fileName, e.what()));
    } catch (const EPictureRefused& e) {
        throw EPictureRefused(PictureReadError(fileName, e.what()));
    }
}

void ReadPictureFile(const std::string& fileName, TDecodedPicture& dib,
                     const TJpegWantedSize& wanted, TDecodedRows* rows) {
    try {
        const std::string ext = LowerCaseExtension(fileName);
        if (ext == ".jpg" || ext == ".jpeg") {
            ReadJpegFile(dib, fileName, wanted, rows);
        } else if (ext == ".bmp" || ext == ".dib") {
            const TFileBlock file = ReadFileBlock(fileName);
            try {
                ReadBmp(file.Bytes.get(), file.Size, dib);
            } catch (const EQdrError& e) {
                // Unlike the JPEG path, every error of this reader gets the file's name.
                throw EQdrError(PictureReadError(fileName, e.what()));
            }
        }
        // This runs for every extension, so with an unknown one dib keeps its old picture but is
        // still converted if it is below 24 bits.
        if (dib.Bpp() < 24)
            dib.ConvertTo24();
    } catch (const std::bad_alloc&) {
        throw EQdrError("Out of memory");
    }
}
