#pragma once
// The board's picture: read from its file only as large as the board shows it, and made, for each
// layout, into the pixels the cells are cut from. At a ratio of 1 those are the fitted picture, as
// the picture shrunk in place; above it the picture made at the size of the device cells. Both are
// made the same way where the picture shrinks by more than 2: each cell shrunk smoothly from its
// own part of the picture as read.

#include "game/DeviceGeometry.h"
#include "pictures/DecodedPicture.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <memory>
#include <string>

class TDevicePictureStream;

// What a layout makes of a picture besides the picture's own size: the board's cells and gap, the
// board area in logical pixels, the device pixel ratio and the rule the device pixels are made by.
struct TBoardShown {
    int ColCount = 0;
    int RowCount = 0;
    int Gap = 0;
    int AreaWidth = 0;
    int AreaHeight = 0;
    double Ratio = 1.0;
    TResampling Rule = TResampling::Smooth;

    // The layout of a picture of width x height pixels (LayOutBoard, with its errors).
    TLogicalBoard Layout(int width, int height) const;
    bool operator==(const TBoardShown& other) const;
};

class TBoardPicture {
  public:
    TBoardPicture();
    // Stops the work of a stream still running; it holds its own share of the pixels it reads.
    ~TBoardPicture();
    TBoardPicture(const TBoardPicture&) = delete;
    TBoardPicture& operator=(const TBoardPicture&) = delete;

    // A new picture, read at full size.
    void Set(TDecodedPicture picture);
    // Reads fileName as the new picture of a board shown as shown: a JPEG file only at the reduced
    // size that holds what the layout makes of it (with the read margin); while it decodes, a
    // second thread makes the pixels of that layout from the rows decoded so far. Raises
    // LoadPicture's errors; the picture is unchanged then.
    void Read(const std::string& fileName, const TBoardShown& shown);

    // The size the next layout fits: a new picture's full size as its file has it (upright),
    // whatever size it was read at; after a layout the fitted size.
    int Width() const;
    int Height() const;
    // The full upright size of the new picture's file.
    int FileWidth() const { return FFileWidth; }
    int FileHeight() const { return FFileHeight; }
    // The new picture as read (possibly reduced), until a layout takes it.
    const TDecodedPicture& AsRead() const { return FRead; }

    // Makes what the cells of layout (at the device geometry device) are cut from: from a new
    // picture, by fitting it (at a ratio of 1, shrinking by 2 or less), or by shrinking each cell
    // of it smoothly (otherwise; taken from the stream when it was made for this layout); from
    // the pixels of the last layout, by fitting them again (at a ratio of 1) or by resampling
    // their cells. Raises the errors of fitting and resampling; nothing changes then.
    void MakeCells(const TBoardShown& shown, const TLogicalBoard& layout,
                   const TDeviceGeometry& device);
    // What the cells of the last layout are cut from, in sRGB: the fitted picture at a ratio of 1,
    // the device picture above it.
    const TFastDIB& Cells() const { return FCells; }
    // The pixels of the last layout were made while the picture decoded.
    bool MadeWhileDecoding() const { return FMadeWhileDecoding; }
    // Bits per pixel of the pixels the board draws.
    int Bpp() const { return FState == TState::LaidOut ? FCells.Bpp() : FRead.Bpp(); }

  private:
    enum class TState {
        // A picture read (or given) that no layout has taken yet: FRead.
        New,
        // FCells made for a layout whose fitted picture is FFittedWidth x FFittedHeight.
        LaidOut,
    };
    TState FState = TState::New;
    TDecodedPicture FRead;
    int FFileWidth = 0;
    int FFileHeight = 0;
    TFastDIB FCells;
    // The cells FCells is cut into, in its own pixels.
    struct {
        int ColCount = 0;
        int RowCount = 0;
        int CellWidth = 0;
        int CellHeight = 0;
    } FCut;
    int FFittedWidth = 0;
    int FFittedHeight = 0;
    // The pixels of a layout made while the new picture decoded, for a board shown as
    // FStreamedFor.
    std::unique_ptr<TDevicePictureStream> FStream;
    TBoardShown FStreamedFor;
    bool FMadeWhileDecoding = false;
};
