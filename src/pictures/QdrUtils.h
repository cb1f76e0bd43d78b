#pragma once
// The picture library (the list of pictures a game can be played on) and the loading and fitting
// of picture files.

#include "core/DeviceScale.h"
#include "core/Types.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// --- Picture library ---

// The sorted list of full paths of the pictures that can be played. Paths are kept as the file
// system spells them (bytes, UTF-8 by convention); the order is a locale-aware comparison that
// ignores letter case, and two paths that compare equal are one entry (the first one added stays).
class TPictureList {
  public:
    TPictureList();
    ~TPictureList();
    TPictureList(const TPictureList&) = delete;
    TPictureList& operator=(const TPictureList&) = delete;

    int Count() const { return int(FItems.size()); }
    const std::string& operator[](int index) const { return FItems[size_t(index)]; }

    // Inserts path in its sorted place, or finds the entry equal to it; returns the index of the
    // new or the existing entry.
    int Add(const std::string& path);
    // Adds paths one after another, as Add would, and gives the same list. All paths begin with
    // the same sharedPrefix bytes (a folder, say).
    void AddAll(const std::vector<std::string>& paths, size_t sharedPrefix = 0);
    void Clear() { FItems.clear(); }

    // The comparison the list is kept in: negative, zero or positive.
    int Compare(const std::string& a, const std::string& b) const;

  private:
    struct TCollation;
    std::unique_ptr<TCollation> FCollation;
    std::vector<std::string> FItems;
};

// The program's picture library, filled once at start by ScanPictureFolder.
TPictureList& PictureList();

// The folder "Images" beside the program's executable, with a trailing separator.
std::string PictureFolder();

// Fills PictureList from the folder "Images" beside the executable.
void ScanPictureFolder();
// Fills list from folder (one level deep, every entry whose name passes IsPictureFileName,
// hidden files included).
void ScanPictureFolder(TPictureList& list, const std::string& folder);

// The extension of a name: the text from its last "." to the end, provided no path separator
// follows that dot; otherwise empty.
std::string FileExtension(const std::string& name);
// The extension, lower-cased, is one of ".bmp", ".dib", ".jpg", ".jpeg".
bool IsPictureFileName(const std::string& name);
// The file-name part of a path without its last extension (a.b.jpg shows as a.b).
std::string PictureDisplayName(const std::string& path);

// --- Loading and fitting ---

// Set once at start from the depth of the primary screen: with 8 bits per pixel or fewer every
// JPEG file is quantised to 236 colours.
void SetLowColorDisplay(bool lowColor);
bool LowColorDisplay();

// The whole file in memory. Raises "Cannot open file %s" when it cannot be opened (also when it
// is no regular file) and "Cannot read file %s" when reading fails.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);

// Reads a BMP, DIB or JPEG file, chosen by the extension, into dib and brings it to at least 24
// bits per pixel. Other extensions read nothing. Raises EQdrError on failure; dib is then as it
// was. A JPEG photo comes out upright as its Exif orientation says. A picture whose file carries
// a colour profile other than sRGB keeps its pixels in the profile's colours, with the pending
// conversion that fitting and resampling run on the pictures that are shown (a colour table is
// converted at once).
void LoadPicture(const std::string& fileName, TFastDIB& dib);
// The JPEG branch of LoadPicture (image first).
void LoadJpegPicture(TFastDIB& dib, const std::string& fileName);

// The size FitPicture gives a width x height picture in the box, with its errors, without touching
// any pixel.
void FittedSize(int width, int height, int maxWidth, int maxHeight, int& fittedWidth,
                int& fittedHeight);

// Shrinks dib in place, keeping its proportions, until it fits maxWidth x maxHeight; never
// enlarges it. Raises "Division by zero" when a side would become 0, "Invalid floating point
// operation" for a 0 x 0 image and "Floating point division by zero" for an image with one side 0;
// dib is unchanged then. A picture whose colours still wait for the conversion of its file's
// colour profile leaves in sRGB (the pixels of a picture that fits already are converted in
// place).
void FitPicture(TFastDIB& dib, int maxWidth, int maxHeight);

// dst := src resampled to width x height (a copy when the size is the same) by rule (the bilinear
// one of FitPicture unless asked otherwise); src and dst may be one image. dst is unchanged after
// an error. dst is in sRGB: a pending colour conversion of src is run on it.
void ResamplePicture(const TFastDIB& src, int width, int height, TFastDIB& dst,
                     TResampling rule = TResampling::Bilinear);

// The preview of picture for a preview area: the size FitPicture gives it in the area's logical
// size (with its errors), times the ratio and within the area's device size, resampled from
// picture itself (smoothly above a ratio of 1). At a ratio of 1 it is what FitPicture makes of a
// copy of picture.
void FitPreview(const TFastDIB& picture, const TDeviceArea& area, TFastDIB& preview);
// The same for a picture of width x height pixels, resampled from source: the picture itself or
// a copy of it at another size that has the detail the preview needs (a device picture made from
// it).
void FitPreview(int width, int height, const TFastDIB& source, const TDeviceArea& area,
                TFastDIB& preview);

// Fills the whole surface with background and draws picture centred (truncated halves) in its
// top-left width x height pixels.
void DrawCentred(TFastDIB& surface, int width, int height, const TFastDIB& picture,
                 TColor background);

// The preview area: surface is given the device size that covers it, filled with background, and
// preview (from FitPreview) is drawn centred in the area's device size.
void DrawPreviewSurface(TFastDIB& surface, const TDeviceArea& area, const TFastDIB& preview,
                        TColor background);
