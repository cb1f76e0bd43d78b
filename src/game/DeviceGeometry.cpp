#include "game/DeviceGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// a / b rounded to the nearest integer, halves up, for b > 0 and any sign of a.
int64_t RoundDiv(int64_t a, int64_t b) {
    const int64_t n = 2 * a + b, d = 2 * b;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

} // namespace

TDeviceGeometry::TDeviceGeometry(const TLogicalBoard& board, double ratio)
    : FRatio(DrawingRatio(ratio)), FLogical(board) {
    const double r = FRatio;
    FAreaWidth = DeviceExtent(board.AreaWidth, r);
    FAreaHeight = DeviceExtent(board.AreaHeight, r);
    FCellWidth = DeviceLength(board.CellWidth, r);
    FCellHeight = DeviceLength(board.CellHeight, r);
    // Each step from one cell to the next is the logical step times r, rounded; the gap takes
    // what the step leaves beside the cell.
    if (board.Gap > 0) {
        FGapX = std::max(1, DeviceLength(board.CellWidth + board.Gap, r) - FCellWidth);
        FGapY = std::max(1, DeviceLength(board.CellHeight + board.Gap, r) - FCellHeight);
    }
    const int width = board.ColCount * FCellWidth + std::max(0, board.ColCount - 1) * FGapX;
    const int height = board.RowCount * FCellHeight + std::max(0, board.RowCount - 1) * FGapY;
    const TRect& b = board.BoardRect;
    FBoardRect.Left = int(std::floor((double(b.Left + b.Right) * r - width) / 2 + 0.5));
    FBoardRect.Top = int(std::floor((double(b.Top + b.Bottom) * r - height) / 2 + 0.5));
    FBoardRect.Right = FBoardRect.Left + width;
    FBoardRect.Bottom = FBoardRect.Top + height;
    // The picture at the scale of its cells; at least the whole cells, since the logical picture
    // holds them.
    FPictureWidth = board.CellWidth > 0
                        ? int(RoundDiv(int64_t(board.PictureWidth) * FCellWidth, board.CellWidth))
                        : DeviceLength(board.PictureWidth, r);
    FPictureHeight =
        board.CellHeight > 0
            ? int(RoundDiv(int64_t(board.PictureHeight) * FCellHeight, board.CellHeight))
            : DeviceLength(board.PictureHeight, r);
    FLineWidth = std::max(1, DeviceLength(1, r));
}

TRect GridCellRect(TCellId cell, int cellWidth, int cellHeight, int stepX, int stepY, int left,
                   int top) {
    TRect r;
    r.Left = left + CellCol(cell) * stepX;
    r.Top = top + CellRow(cell) * stepY;
    r.Right = r.Left + cellWidth;
    r.Bottom = r.Top + cellHeight;
    return r;
}

TRect TDeviceGeometry::CellRect(TCellId cell, bool onBoard) const {
    if (!onBoard)
        return GridCellRect(cell, FCellWidth, FCellHeight, FCellWidth, FCellHeight, 0, 0);
    return GridCellRect(cell, FCellWidth, FCellHeight, FCellWidth + FGapX, FCellHeight + FGapY,
                        FBoardRect.Left, FBoardRect.Top);
}

TPoint TDeviceGeometry::DragPosition(int x, int y) const {
    const TRect& b = FLogical.BoardRect;
    auto map = [](int offset, int logicalStep, int deviceStep, int first, int last) {
        const int scaled =
            logicalStep > 0 ? int(RoundDiv(int64_t(offset) * deviceStep, logicalStep)) : 0;
        return std::max(first, std::min(first + scaled, last));
    };
    return {map(x - b.Left, FLogical.CellWidth + FLogical.Gap, FCellWidth + FGapX, FBoardRect.Left,
                FBoardRect.Right - FCellWidth),
            map(y - b.Top, FLogical.CellHeight + FLogical.Gap, FCellHeight + FGapY, FBoardRect.Top,
                FBoardRect.Bottom - FCellHeight)};
}
