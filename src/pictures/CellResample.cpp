#include "pictures/CellResample.h"

#include "core/QdrError.h"
#include "pictures/ColorProfile.h"
#include "pictures/QdrUtils.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

TCellCut CutSide(int count, int cellLength, int fittedLength, int pictureLength, int fileLength,
                 int eighths) {
    if (eighths > 0 && eighths < 8)
        return {count, int64_t(cellLength) * fileLength, fittedLength, eighths, fileLength};
    return {count, int64_t(cellLength) * pictureLength, fittedLength};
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
    parts.Reduced = (srcX.Eighths != 8 || srcY.Eighths != 8) && rule == TResampling::Smooth &&
                    srcX.Eighths > 0 && srcY.Eighths > 0 && srcX.FullLength > 0 &&
                    srcY.FullLength > 0;
    parts.Columns = parts.Reduced ? ReducedCellParts(srcWidth, srcX, width, cellWidth)
                                  : CellParts(srcWidth, srcX, width, cellWidth);
    parts.Rows = parts.Reduced ? ReducedCellParts(srcHeight, srcY, height, cellHeight)
                               : CellParts(srcHeight, srcY, height, cellHeight);
    // Cells that shrink by little (as on a screen scaled by 2 or less) are made in one pass over
    // the picture, each from its own pixels, with the bytes of the cell-by-cell way.
    const auto shrinks = [](const std::vector<TPart>& side) {
        return std::all_of(side.begin(), side.end(),
                           [](const TPart& p) { return p.DstEnd - p.DstStart < p.End - p.Start; });
    };
    parts.OnePass =
        rule == TResampling::Smooth &&
        (parts.Reduced || (shrinks(parts.Columns) && shrinks(parts.Rows))) &&
        PartsShrinkSmoothly(srcWidth, srcHeight, width, height, parts.Columns, parts.Rows);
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
