#include "game/DeviceGeometry.h"

#include "pictures/QdrUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// a / b rounded to the nearest integer, halves up, for b > 0 and any sign of a.
int64_t RoundDiv(int64_t a, int64_t b) {
    const int64_t n = 2 * a + b, d = 2 * b;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

} // namespace

TLogicalBoard LayOutBoard(int pictureWidth, int pictureHeight, int colCount, int rowCount, int gap,
                          int areaWidth, int areaHeight) {
    TLogicalBoard layout;
    layout.AreaWidth = areaWidth;
    layout.AreaHeight = areaHeight;
    layout.ColCount = colCount;
    layout.RowCount = rowCount;
    layout.Gap = gap;
    layout.BoxWidth = areaWidth - (colCount - 1) * gap - 4;
    layout.BoxHeight = areaHeight - (rowCount - 1) * gap - 4;
    FittedSize(pictureWidth, pictureHeight, layout.BoxWidth, layout.BoxHeight, layout.PictureWidth,
               layout.PictureHeight);
    layout.CellWidth = layout.PictureWidth / colCount;
    layout.CellHeight = layout.PictureHeight / rowCount;
    const int boardWidth = colCount * layout.CellWidth + (colCount - 1) * gap;
    const int boardHeight = rowCount * layout.CellHeight + (rowCount - 1) * gap;
    layout.BoardRect.Left = (areaWidth - boardWidth) / 2;
    layout.BoardRect.Top = (areaHeight - boardHeight) / 2;
    layout.BoardRect.Right = layout.BoardRect.Left + boardWidth;
    layout.BoardRect.Bottom = layout.BoardRect.Top + boardHeight;
    return layout;
}

TDeviceGeometry::TDeviceGeometry(const TLogicalBoard& board, double ratio)
    : FRatio(DrawingRatio(ratio)), FLogical(board) {
    const double r = FRatio;
    FAreaWidth = DeviceExtent(board.AreaWidth, r);
    FAreaHeight = DeviceExtent(board.AreaHeight, r);
    FLineWidth = std::max(1, DeviceLength(1, r));
    // One gap both ways, as wide as a line. Each step from one cell to the next with gaps is the
    // logical step times r, rounded, and the cell takes what the step leaves beside the gap; the
    // cell keeps that size without gaps, so that showing or hiding them draws the same device
    // picture.
    const int gap = board.Gap > 0 ? std::max(FLineWidth, DeviceLength(board.Gap, r)) : 0;
    FGapX = FGapY = gap;
    FCellWidth = DeviceLength(board.CellWidth + 1, r) - FLineWidth;
    FCellHeight = DeviceLength(board.CellHeight + 1, r) - FLineWidth;
    // The frame, two lines outside the board, stays whole on the area's pixels (one fewer than
    // n × r rounded where the window system's rounding takes one): where the board would come
    // closer to an edge, its cells give up the device pixels the frame needs.
    const int frame = 2 * FLineWidth;
    const int spare = std::floor(r) == r ? 0 : 1;
    const int shownWidth = DeviceLength(board.AreaWidth, r) - spare;
    const int shownHeight = DeviceLength(board.AreaHeight, r) - spare;
    auto fit = [&](int cell, int count, int room) {
        if (count <= 0)
            return cell;
        const int most = (room - 2 * frame - (count - 1) * std::max(gap, FLineWidth)) / count;
        return std::max(0, std::min(cell, most));
    };
    FCellWidth = fit(FCellWidth, board.ColCount, shownWidth);
    FCellHeight = fit(FCellHeight, board.RowCount, shownHeight);
    const int width = board.ColCount * FCellWidth + std::max(0, board.ColCount - 1) * gap;
    const int height = board.RowCount * FCellHeight + std::max(0, board.RowCount - 1) * gap;
    const TRect& b = board.BoardRect;
    auto place = [&](int logicalSum, int extent, int shown) {
        const int centred = int(std::floor((double(logicalSum) * r - extent) / 2 + 0.5));
        const int low = frame, high = shown - frame - extent;
        return low <= high ? std::clamp(centred, low, high) : centred;
    };
    FBoardRect.Left = place(b.Left + b.Right, width, shownWidth);
    FBoardRect.Top = place(b.Top + b.Bottom, height, shownHeight);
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
