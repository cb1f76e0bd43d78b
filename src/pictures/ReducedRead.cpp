/*
 * Decides how small a JPEG file is decoded and reads it at that size. LoadReducedPicture gives the
 * reader a callback that records the full size, asks shownSize for the shown size and
 * ReducedEighths for the scale; when the callback never runs, the full size is taken from the
 * decoded picture instead.
 */
#include "pictures/ReducedRead.h"

#include "core/QdrError.h"
#include "pictures/PictureFile.h"

#include <cstdint>

int ReducedEighths(int fullWidth, int fullHeight, int madeWidth, int madeHeight,
                   const TReadMargin& margin) {
    // Tries 1, 2 and 4 in that order, so the smallest reduced size that holds the margin wins.
    for (int eighths = 1; eighths < 8; eighths *= 2) {
        const double needed = eighths == 1   ? margin.Eighth
                              : eighths == 2 ? margin.Quarter
                                             : margin.Half;
        // The reduced side rounds up: 1000 pixels at 1/8 give (1000 + 7) / 8 = 125, which holds a
        // 60-pixel result at margin 2.0 (125 >= 120).
        if ((int64_t(fullWidth) * eighths + 7) / 8 >= needed * madeWidth &&
            (int64_t(fullHeight) * eighths + 7) / 8 >= needed * madeHeight)
            return eighths;
    }
    return 8;
}

void LoadReducedPicture(const std::string& fileName, const TShownSize& shownSize,
                        const TReadMargin& margin, TDecodedPicture& dib, int& width, int& height,
                        TDecodedRows* rows) {
    int fullWidth = 0, fullHeight = 0;
    const TJpegWantedSize wanted = [&](int w, int h) {
        fullWidth = w;
        fullHeight = h;
        int shownWidth = 0, shownHeight = 0;
        try {
            shownSize(w, h, shownWidth, shownHeight);
        } catch (const EQdrError&) {
            // Full size, so the caller's own fitting raises the error afterwards.
            return 8;
        }
        return ReducedEighths(w, h, shownWidth, shownHeight, margin);
    };
    TDecodedPicture picture;
    ReadPictureFile(fileName, picture, wanted, rows);
    // A file read at full size (not a JPEG one, or one of no colour the game shows) tells its
    // size by its picture.
    if (fullWidth == 0) {
        fullWidth = picture.Width();
        fullHeight = picture.Height();
    }
    dib.Swap(picture);
    width = fullWidth;
    height = fullHeight;
}

int DecodedEighths(int fullWidth, int fullHeight, const TFastDIB& picture) {
    // The 64-bit counter keeps fullWidth * eighths from overflowing int.
    for (int64_t eighths = 1; eighths < 8; ++eighths)
        if ((fullWidth * eighths + 7) / 8 == picture.Width() &&
            (fullHeight * eighths + 7) / 8 == picture.Height())
            return int(eighths);
    return 8;
}
