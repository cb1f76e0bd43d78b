#include "game/BoardPicture.h"

#include "game/DevicePictureStream.h"
#include "pictures/CellResample.h"
#include "pictures/ColorProfile.h"
#include "pictures/QdrUtils.h"
#include "pictures/ReducedRead.h"

#include <tuple>
#include <utility>

TLogicalBoard TBoardShown::Layout(int width, int height) const {
    return LayOutBoard(width, height, ColCount, RowCount, Gap, AreaWidth, AreaHeight);
}

bool TBoardShown::operator==(const TBoardShown& o) const {
    return std::tie(ColCount, RowCount, Gap, AreaWidth, AreaHeight, Ratio, Rule) ==
           std::tie(o.ColCount, o.RowCount, o.Gap, o.AreaWidth, o.AreaHeight, o.Ratio, o.Rule);
}

namespace {

// How the cells of layout are cut from a new picture read as read, of a file of fileWidth x
// fileHeight pixels: false when the picture is fitted instead, as the board's fitting does it at
// a ratio of 1 where it shrinks by 2 or less (a picture read reduced shrinks by more).
bool CutsOfNewPicture(const TFastDIB& read, int fileWidth, int fileHeight,
                      const TLogicalBoard& layout, const TDeviceGeometry& device, TCellCut& cutX,
                      TCellCut& cutY) {
    const bool reduced = read.Width() != fileWidth || read.Height() != fileHeight;
    if (device.IsIdentity() && !reduced &&
        FitRule(fileWidth, fileHeight, layout.PictureWidth, layout.PictureHeight) ==
            TResampling::Bilinear)
        return false;
    const int eighths = reduced ? DecodedEighths(fileWidth, fileHeight, read) : 8;
    cutX = CutSide(layout.ColCount, layout.CellWidth, layout.PictureWidth, read.Width(), fileWidth,
                   eighths);
    cutY = CutSide(layout.RowCount, layout.CellHeight, layout.PictureHeight, read.Height(),
                   fileHeight, eighths);
    return true;
}

} // namespace

TBoardPicture::TBoardPicture() = default;
TBoardPicture::~TBoardPicture() = default;

void TBoardPicture::Set(TDecodedPicture picture) {
    FStream.reset();
    FRead = std::move(picture);
    FFileWidth = FRead.Width();
    FFileHeight = FRead.Height();
    FState = TState::New;
}

void TBoardPicture::Read(const std::string& fileName, const TBoardShown& shown) {
    // What was made of the last picture is of no use any more.
    FStream.reset();
    TDecodedPicture picture;
    int width = 0, height = 0;
    // The pixels of the layout the picture gets if nothing changes before it; the layout checks
    // that nothing did.
    auto stream = std::make_unique<TDevicePictureStream>(
        [shown, &width, &height](const TFastDIB& decoded, TDevicePictureStream::TPlan& plan) {
            // A file read at full size has the picture's size.
            const int w = width > 0 ? width : decoded.Width();
            const int h = width > 0 ? height : decoded.Height();
            const TLogicalBoard layout = shown.Layout(w, h);
            const TDeviceGeometry device(layout, shown.Ratio);
            TCellCut cutX, cutY;
            if (!CutsOfNewPicture(decoded, w, h, layout, device, cutX, cutY))
                return false;
            plan.Width = device.PictureWidth();
            plan.Height = device.PictureHeight();
            return CellPartsInOnePass(decoded.Width(), decoded.Height(), cutX, cutY, plan.Width,
                                      plan.Height, device.CellWidth(), device.CellHeight(),
                                      shown.Rule, plan.Columns, plan.Rows);
        });
    LoadReducedPicture(
        fileName,
        [&](int w, int h, int& shownWidth, int& shownHeight) {
            // The planner, asked once the picture has its size, takes the file's from here.
            width = w;
            height = h;
            const TDeviceGeometry device(shown.Layout(w, h), shown.Ratio);
            shownWidth = device.PictureWidth();
            shownHeight = device.PictureHeight();
        },
        kBoardReadMargin, picture, width, height, stream.get());
    FRead = std::move(picture);
    FFileWidth = width;
    FFileHeight = height;
    FState = TState::New;
    FStream = std::move(stream);
    FStreamedFor = shown;
}

int TBoardPicture::Width() const {
    return FState == TState::New ? FFileWidth : FFittedWidth;
}

int TBoardPicture::Height() const {
    return FState == TState::New ? FFileHeight : FFittedHeight;
}

void TBoardPicture::MakeCells(const TBoardShown& shown, const TLogicalBoard& layout,
                              const TDeviceGeometry& device) {
    TFastDIB cells;
    bool streamed = false;
    if (FState == TState::New) {
        const std::unique_ptr<TDevicePictureStream> stream = std::move(FStream);
        TCellCut cutX, cutY;
        streamed = stream && FStreamedFor == shown && stream->Take(cells);
        if (streamed) {
            ConvertToScreenColors(cells, FRead.PendingColors());
        } else if (CutsOfNewPicture(FRead, FFileWidth, FFileHeight, layout, device, cutX, cutY)) {
            // Each cell from its own part of the picture, so that a piece carries no fringe of
            // the piece it stood beside in the picture.
            ResampleByCells(FRead, cutX, cutY, device.PictureWidth(), device.PictureHeight(),
                            device.CellWidth(), device.CellHeight(), cells, shown.Rule);
        } else {
            FitPicture(FRead, layout.BoxWidth, layout.BoxHeight);
            cells.Swap(FRead);
        }
        FRead = TDecodedPicture();
    } else if (device.IsIdentity()) {
        FitPicture(FCells, layout.BoxWidth, layout.BoxHeight);
        cells.Swap(FCells);
    } else {
        // The last layout's pixels have fewer than the picture had, and all the layout kept.
        ResampleByCells(FCells, {FCut.ColCount, FCut.CellWidth, 1},
                        {FCut.RowCount, FCut.CellHeight, 1}, device.PictureWidth(),
                        device.PictureHeight(), device.CellWidth(), device.CellHeight(), cells,
                        shown.Rule);
    }
    FCells.Swap(cells);
    FCut = {layout.ColCount, layout.RowCount, device.CellWidth(), device.CellHeight()};
    FFittedWidth = layout.PictureWidth;
    FFittedHeight = layout.PictureHeight;
    FState = TState::LaidOut;
    FMadeWhileDecoding = streamed;
}
