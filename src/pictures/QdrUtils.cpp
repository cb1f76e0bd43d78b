#include "pictures/QdrUtils.h"

#include "core/QdrError.h"
#include "pictures/BmpReader.h"
#include "pictures/ColorProfile.h"
#include "pictures/FileReader.h"
#include "pictures/JpegReader.h"
#include "pictures/PictureList.h"
#include "pictures/Resample.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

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

namespace {

void ReadJpegFile(TDecodedPicture& dib, const std::string& fileName, const TJpegWantedSize& wanted,
                  TDecodedRows* rows = nullptr) {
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

void ReadPictureFile(const std::string& fileName, TDecodedPicture& dib, const TJpegWantedSize& wanted,
                     TDecodedRows* rows = nullptr) {
    try {
        const std::string ext = LowerCaseExtension(fileName);
        if (ext == ".jpg" || ext == ".jpeg") {
            ReadJpegFile(dib, fileName, wanted, rows);
        } else if (ext == ".bmp" || ext == ".dib") {
            const TFileBlock file = ReadFileBlock(fileName);
            try {
                ReadBmp(file.Bytes.get(), file.Size, dib);
            } catch (const EQdrError& e) {
                throw EQdrError(PictureReadError(fileName, e.what()));
            }
        }
        if (dib.Bpp() < 24)
            dib.ConvertTo24();
    } catch (const std::bad_alloc&) {
        throw EQdrError("Out of memory");
    }
}

} // namespace

void LoadJpegPicture(TDecodedPicture& dib, const std::string& fileName) {
    ReadJpegFile(dib, fileName, {});
}

void LoadPicture(const std::string& fileName, TDecodedPicture& dib) {
    ReadPictureFile(fileName, dib, {});
}

void LoadReducedPicture(const std::string& fileName, const TShownSize& shownSize, TDecodedPicture& dib,
                        int& width, int& height, TDecodedRows* rows) {
    int fullWidth = 0, fullHeight = 0;
    const TJpegWantedSize wanted = [&](int w, int h, int& wantedWidth, int& wantedHeight) {
        fullWidth = w;
        fullHeight = h;
        try {
            shownSize(w, h, wantedWidth, wantedHeight);
            return true;
        } catch (const EQdrError&) {
            return false;
        }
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
    for (int64_t eighths = 1; eighths < 8; ++eighths)
        if ((fullWidth * eighths + 7) / 8 == picture.Width() &&
            (fullHeight * eighths + 7) / 8 == picture.Height())
            return int(eighths);
    return 8;
}

void FittedSize(int width, int height, int maxWidth, int maxHeight, int& fittedWidth,
                int& fittedHeight) {
    int w = width, h = height;
    // The ratio is formed at extended precision and kept as a double; each product or quotient
    // with a side of the box is formed at extended precision again and truncated. Faults that
    // the division would raise are checked for first.
    using Extended = long double;
    if (h < w) {
        if (h == 0)
            throw EQdrError(kMsgFloatDivisionByZero);
        const double ratio = static_cast<double>(Extended(w) / Extended(h));
        if (w > maxWidth) {
            w = maxWidth;
            h = static_cast<int>(Extended(maxWidth) / Extended(ratio));
        }
        if (h > maxHeight) {
            h = maxHeight;
            w = static_cast<int>(Extended(maxHeight) * Extended(ratio));
        }
    } else {
        if (w == 0)
            throw EQdrError(h == 0 ? kMsgInvalidFloatOp : kMsgFloatDivisionByZero);
        const double ratio = static_cast<double>(Extended(h) / Extended(w));
        if (h > maxHeight) {
            h = maxHeight;
            w = static_cast<int>(Extended(maxHeight) / Extended(ratio));
        }
        if (w > maxWidth) {
            w = maxWidth;
            h = static_cast<int>(Extended(maxWidth) * Extended(ratio));
        }
    }
    // The resampling steps divide by the new sides.
    if ((w != width || h != height) && (w == 0 || h == 0))
        throw EQdrError(kMsgDivisionByZero);
    fittedWidth = w;
    fittedHeight = h;
}

void ResamplePicture(const TFastDIB& src, int width, int height, TFastDIB& dst, TResampling rule) {
    try {
        const std::shared_ptr<const TColorConversion> pending = src.PendingColors();
        TFastDIB sized;
        if (width == src.Width() && height == src.Height()) {
            sized.CopyFrom(src);
        } else {
            sized.SetSize(width, height, src.Bpp());
            if (rule == TResampling::Smooth && CanShrinkSmoothly(src, width, height))
                ShrinkSmoothly(src, sized);
            else
                Resample(src, sized);
        }
        // A picture is resampled to be shown: its colours are brought to the screen's on the
        // fewer pixels.
        ConvertToScreenColors(sized, pending);
        dst.Swap(sized);
        dst.DropPendingColors();
    } catch (const std::bad_alloc&) {
        throw EQdrError("Out of memory");
    }
}

namespace {

// A cell's part of one side: the pixels it reads, its window among them, where it goes.
using TPart = TShrinkPart;

// Edge i of a cut, on the side the cut was counted on: half a pixel rounds up.
int64_t CutEdge(const TCellCut& cut, int64_t i) {
    return (2 * i * cut.Length + cut.Divisor) / (2 * cut.Divisor);
}

// The parts of one side: the cells, then the rest of each side beyond them.
std::vector<TPart> CellParts(int srcLength, const TCellCut& cut, int dstLength, int cellLength) {
    std::vector<TPart> parts;
    // An edge never passes the side's end.
    auto srcEdge = [&](int64_t i) { return int(std::min<int64_t>(CutEdge(cut, i), srcLength)); };
    int dstStart = 0, srcStart = 0;
    for (int i = 0; i <= cut.Count && dstStart < dstLength; ++i) {
        const bool rest = i == cut.Count;
        const int dstEnd = rest ? dstLength : std::min(dstLength, dstStart + cellLength);
        int srcEnd = rest ? srcLength : srcEdge(i + 1);
        if (dstEnd > dstStart) {
            // A cell narrower than a source pixel is that pixel.
            const int start = std::min(srcStart, srcLength - 1);
            const int end = std::max(srcEnd, start + 1);
            parts.push_back({start, end, double(start), double(end), dstStart, dstEnd});
        }
        dstStart = dstEnd;
        srcStart = srcEnd;
    }
    return parts;
}

// The parts of a side held at cut.Eighths / 8 of the length the cut was counted on: the edges
// are rounded on that full length, as a picture read at full size rounds them, and then brought
// to src's pixels, where they fall between pixels; each part takes the pixels it touches.
std::vector<TPart> ReducedCellParts(int srcLength, const TCellCut& cut, int dstLength,
                                    int cellLength) {
    std::vector<TPart> parts;
    const double scale = cut.Eighths / 8.0;
    // The full side's length: libjpeg's reduced side is the full one's eighths rounded up.
    const double end = std::min<double>(srcLength, double(cut.FullLength) * scale);
    auto srcEdge = [&](int64_t i) {
        return std::min(end, double(std::min<int64_t>(CutEdge(cut, i), cut.FullLength)) * scale);
    };
    int dstStart = 0;
    double from = 0;
    for (int i = 0; i <= cut.Count && dstStart < dstLength; ++i) {
        const bool rest = i == cut.Count;
        const int dstEnd = rest ? dstLength : std::min(dstLength, dstStart + cellLength);
        const double to = rest ? end : srcEdge(i + 1);
        if (dstEnd > dstStart) {
            // A part narrower than a pixel reads the pixel it starts in.
            const int start = std::min(int(std::floor(from)), srcLength - 1);
            const int stop = std::max(start + 1, std::min(srcLength, int(std::ceil(to))));
            const double f = std::min(from, double(stop) - 1e-3);
            parts.push_back({start, stop, f, std::max(to, f + 1e-3), dstStart, dstEnd});
        }
        dstStart = dstEnd;
        from = to;
    }
    return parts;
}

} // namespace

namespace {

// The parts of each side that ResampleByCells makes its cells of, and whether it makes them in one
// pass over the picture.
struct TCellParts {
    bool Reduced = false;
    std::vector<TPart> Columns, Rows;
    bool OnePass = false;
};

TCellParts CellPartsOf(int srcWidth, int srcHeight, const TCellCut& srcX, const TCellCut& srcY,
                       int width, int height, int cellWidth, int cellHeight, TResampling rule) {
    TCellParts parts;
    // Cells of a reduced picture are shrunk from their exact windows: the smooth rule only.
    parts.Reduced =
        (srcX.Eighths != 8 || srcY.Eighths != 8) && rule == TResampling::Smooth &&
        srcX.Eighths > 0 && srcY.Eighths > 0 && srcX.FullLength > 0 && srcY.FullLength > 0;
    parts.Columns = parts.Reduced ? ReducedCellParts(srcWidth, srcX, width, cellWidth)
                                  : CellParts(srcWidth, srcX, width, cellWidth);
    parts.Rows = parts.Reduced ? ReducedCellParts(srcHeight, srcY, height, cellHeight)
                               : CellParts(srcHeight, srcY, height, cellHeight);
    // Cells that shrink by little (as on a screen scaled by 2 or less) are made in one pass over
    // the picture, each from its own pixels, with the bytes of the cell-by-cell way.
    const auto shrinks = [](const std::vector<TPart>& side) {
        return std::all_of(side.begin(), side.end(), [](const TPart& p) {
            return p.DstEnd - p.DstStart < p.End - p.Start;
        });
    };
    parts.OnePass = rule == TResampling::Smooth &&
                    (parts.Reduced || (shrinks(parts.Columns) && shrinks(parts.Rows))) &&
                    PartsShrinkSmoothly(srcWidth, srcHeight, width, height, parts.Columns,
                                        parts.Rows);
    return parts;
}

// The cuts and sizes ResampleByCells takes, as it checks them.
bool CutsAreWhole(int srcWidth, int srcHeight, const TCellCut& srcX, const TCellCut& srcY,
                  int width, int height, int cellWidth, int cellHeight) {
    return srcX.Count > 0 && srcY.Count > 0 && srcX.Length > 0 && srcY.Length > 0 &&
           srcX.Divisor > 0 && srcY.Divisor > 0 && cellWidth > 0 && cellHeight > 0 &&
           srcWidth > 0 && srcHeight > 0 && width > 0 && height > 0;
}

} // namespace

bool CellPartsInOnePass(int srcWidth, int srcHeight, const TCellCut& srcX, const TCellCut& srcY,
                        int width, int height, int cellWidth, int cellHeight, TResampling rule,
                        std::vector<TShrinkPart>& columns, std::vector<TShrinkPart>& rows) {
    if (!CutsAreWhole(srcWidth, srcHeight, srcX, srcY, width, height, cellWidth, cellHeight))
        return false;
    TCellParts parts =
        CellPartsOf(srcWidth, srcHeight, srcX, srcY, width, height, cellWidth, cellHeight, rule);
    if (!parts.OnePass)
        return false;
    columns = std::move(parts.Columns);
    rows = std::move(parts.Rows);
    return true;
}

void ResampleByCells(const TFastDIB& src, TCellCut srcX, TCellCut srcY, int width, int height,
                     int cellWidth, int cellHeight, TFastDIB& dst, TResampling rule) {
    if (!CutsAreWhole(src.Width(), src.Height(), srcX, srcY, width, height, cellWidth,
                      cellHeight)) {
        ResamplePicture(src, width, height, dst, rule);
        return;
    }
    try {
        const std::shared_ptr<const TColorConversion> pending = src.PendingColors();
        const TCellParts parts = CellPartsOf(src.Width(), src.Height(), srcX, srcY, width, height,
                                             cellWidth, cellHeight, rule);
        const bool reduced = parts.Reduced;
        const std::vector<TPart>& columns = parts.Columns;
        const std::vector<TPart>& rows = parts.Rows;
        TFastDIB result;
        result.SetSize(width, height, src.Bpp());
        if (parts.OnePass && CanShrinkPartsSmoothly(src, result, columns, rows)) {
            ShrinkPartsSmoothly(src, result, columns, rows);
            ConvertToScreenColors(result, pending);
            dst.Swap(result);
            dst.DropPendingColors();
            return;
        }
        TFastDIB part, sized;
        for (const TPart& row : rows)
            for (const TPart& column : columns) {
                part.SetSize(column.End - column.Start, row.End - row.Start, src.Bpp());
                CopyRect(part, 0, 0, part.Width(), part.Height(), src, column.Start, row.Start);
                if (reduced) {
                    sized.SetSize(column.DstEnd - column.DstStart, row.DstEnd - row.DstStart,
                                  src.Bpp());
                    ShrinkSmoothly(part, sized,
                                   {column.From - column.Start, column.To - column.From,
                                    row.From - row.Start, row.To - row.From});
                } else {
                    ResamplePicture(part, column.DstEnd - column.DstStart,
                                    row.DstEnd - row.DstStart, sized, rule);
                }
                CopyRect(result, column.DstStart, row.DstStart, sized.Width(), sized.Height(),
                         sized, 0, 0);
            }
        // The colours are brought to the screen's on the fewer pixels, all cells at once.
        ConvertToScreenColors(result, pending);
        dst.Swap(result);
        dst.DropPendingColors();
    } catch (const std::bad_alloc&) {
        throw EQdrError("Out of memory");
    }
}

void FitPicture(TFastDIB& dib, int maxWidth, int maxHeight) {
    int w = 0, h = 0;
    FittedSize(dib.Width(), dib.Height(), maxWidth, maxHeight, w, h);
    if (w == dib.Width() && h == dib.Height()) {
        ConvertToScreenColors(dib);
        return;
    }
    ResamplePicture(dib, w, h, dib);
}
