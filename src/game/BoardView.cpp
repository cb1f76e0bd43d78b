#include "game/BoardView.h"

#include <algorithm>

namespace {

// Floor of a / b for b > 0, also for negative a.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Rings of the given width just inside r.
void Ring(TFastDIB& target, const TRect& r, int width, TColor c) {
    for (int i = 0; i < width; ++i)
        FrameRect(target, {r.Left + i, r.Top + i, r.Right - i, r.Bottom - i}, c);
}

void Outline(TFastDIB& target, const TRect& r, TColor c) {
    const TPoint first[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    PolyLine(target, first, 3, c);
    const TPoint second[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    PolyLine(target, second, 3, c);
}

TRect Union(const TRect& a, const TRect& b) {
    if (a.Width() <= 0 || a.Height() <= 0)
        return b;
    if (b.Width() <= 0 || b.Height() <= 0)
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

} // namespace

TPoint RectCenter(const TRect& r) {
    return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
}

void TBoardView::SetArea(int width, int height) {
    // The board of the last layout stays where it was until the next layout.
    FLayout.AreaWidth = width;
    FLayout.AreaHeight = height;
    FDevice = TDeviceGeometry(FLayout, FRatio);
    FSurface.SetSize(FDevice.AreaWidth(), FDevice.AreaHeight(), 32);
}

void TBoardView::ClearArea() {
    FillRect(FSurface, {0, 0, FSurface.Width(), FSurface.Height()}, clQdrWindow);
}

void TBoardView::LayoutBoard(bool markWrongCells) {
    const TBoardShown shown = Shown(FBoard.ColCount(), FBoard.RowCount());
    const TLogicalBoard layout = shown.Layout(FPicture.Width(), FPicture.Height());
    const TDeviceGeometry device(layout, FRatio);
    FPicture.MakeCells(shown, layout, device);

    FDragging = false;
    FLayout = layout;
    FDevice = device;
    FSurface.SetSize(FDevice.AreaWidth(), FDevice.AreaHeight(), 32);
    FDragDib.SetSize(FDevice.CellWidth(), FDevice.CellHeight(), FPicture.Bpp());
    FHasLayout = true;
    FMarkWrongCells = markWrongCells;
    PaintBoard(FSurface, markWrongCells);
}

void TBoardView::PaintBoard(TFastDIB& target, bool markWrongCells) const {
    target.SetSize(FSurface.Width(), FSurface.Height(), 32);
    // The window's colour around the board, which the pieces then cover.
    const TRect& b = FDevice.BoardRect();
    const int w = target.Width(), h = target.Height();
    FillRect(target, {0, 0, w, b.Top}, clQdrWindow);
    FillRect(target, {0, b.Top, b.Left, b.Bottom}, clQdrWindow);
    FillRect(target, {b.Right, b.Top, w, b.Bottom}, clQdrWindow);
    FillRect(target, {0, b.Bottom, w, h}, clQdrWindow);
    PaintPieces(target, markWrongCells);
    PaintBoardFrame(target);
}

void TBoardView::DrawBoard(bool markWrongCells) {
    FDragging = false;
    FMarkWrongCells = markWrongCells;
    PaintPieces(FSurface, markWrongCells);
}

void TBoardView::PaintPieces(TFastDIB& target, bool markWrongCells) const {
    FillRect(target, FDevice.BoardRect(), clBoardBackground);
    for (int c = 0; c < FBoard.ColCount(); ++c)
        for (int r = 0; r < FBoard.RowCount(); ++r)
            PaintPiece(target, FBoard.Piece(c, r));
    if (markWrongCells)
        MarkWrongCells(target);
}

void TBoardView::PaintPiece(TFastDIB& target, const TPiece& piece) const {
    const TRect dest = FDevice.CellRect(piece.Cell(), true);
    const TRect source = FDevice.CellRect(piece.HomeCell(), false);
    CopyRect(target, dest.Left, dest.Top, FDevice.CellWidth(), FDevice.CellHeight(), DrawnPicture(),
             source.Left, source.Top);
}

void TBoardView::PaintMark(TFastDIB& target, const TPiece& piece) const {
    if (!piece.InPlace())
        Ring(target, FDevice.CellRect(piece.Cell(), true), 2 * FDevice.LineWidth(), clWrongCell);
}

TRect TBoardView::CellRect(TCellId cell, uint8_t gap, bool addOrigin) const {
    const int w = CellWidth(), h = CellHeight();
    const TRect& board = BoardRect();
    return GridCellRect(cell, w, h, gap + w, gap + h, addOrigin ? board.Left : 0,
                        addOrigin ? board.Top : 0);
}

TCellId TBoardView::CellAtPoint(int x, int y) const {
    const int stepX = FGap + CellWidth(), stepY = FGap + CellHeight();
    // Cells of no size (a picture with fewer pixels than cells) map no point.
    if (stepX <= 0 || stepY <= 0)
        return MakeCellId(255, 255);
    const int col = FloorDiv(x - BoardRect().Left, stepX);
    const int row = FloorDiv(y - BoardRect().Top, stepY);
    // Any column or row outside 0 .. 255 names no cell; cutting it to its low byte could turn
    // a point far beside a board of tiny cells into one of its columns.
    auto byteOf = [](int v) { return uint8_t(v < 0 || v > 255 ? 255 : v); };
    return MakeCellId(byteOf(col), byteOf(row));
}

TPiece* TBoardView::PieceAt(int x, int y) {
    return FBoard.PieceInCell(CellAtPoint(x, y));
}

void TBoardView::MarkWrongCells(TFastDIB& target) const {
    for (int c = 0; c < FBoard.ColCount(); ++c)
        for (int r = 0; r < FBoard.RowCount(); ++r)
            PaintMark(target, FBoard.Piece(c, r));
}

void TBoardView::PaintBoardFrame(TFastDIB& target) const {
    const TRect& b = FDevice.BoardRect();
    const int line = FDevice.LineWidth();
    DrawBoardFrame(target, {b.Left - line, b.Top - line, b.Right + line, b.Bottom + line});
}

void TBoardView::DrawBoardFrame(TFastDIB& target, const TRect& frame) const {
    // Lines of the device line width: the dark one next to the board on the left and top, the
    // light one outside it and next to the board on the right and bottom. Each is drawn as
    // nested outlines; at a width of 1 these are the outline of frame and of frame moved one
    // pixel up and left.
    const int line = FDevice.LineWidth();
    for (int i = 0; i < line; ++i)
        Outline(target,
                {frame.Left + line - 1 - i, frame.Top + line - 1 - i, frame.Right + i,
                 frame.Bottom + i},
                clFrameDark);
    for (int i = 0; i < line; ++i)
        Outline(target,
                {frame.Left - 1 - i, frame.Top - 1 - i, frame.Right - line + i,
                 frame.Bottom - line + i},
                clFrameLight);
}

TRect TBoardView::DeviceDragRect() const {
    return {FDrag.Device.X, FDrag.Device.Y, FDrag.Device.X + FDevice.CellWidth(),
            FDrag.Device.Y + FDevice.CellHeight()};
}

TRect TBoardView::BeginDrag(int x, int y, bool cellsShown) {
    // A press while a piece is carried means its release went elsewhere: that drag ends as if
    // cancelled before the new one begins.
    TRect changed = CancelDrag();
    const TPiece* piece = PieceAt(x, y);
    if (!piece)
        return changed;
    TDrag drag;
    drag.Cell = piece->Cell();
    const TRect r = CellRect(drag.Cell, FGap, true);
    const TRect device = FDevice.CellRect(drag.Cell, true);
    if (!cellsShown) {
        Ring(FSurface, device, FDevice.LineWidth(), clWrongCell);
        changed = Union(changed, device);
    }
    drag.GrabX = x - r.Left;
    drag.GrabY = y - r.Top;
    drag.X = r.Left;
    drag.Y = r.Top;
    drag.Device = {device.Left, device.Top};
    FDrag = drag;
    FDragging = true;
    FDragDib.Fill(clWhite);
    return changed;
}

TRect TBoardView::MoveDrag(int x, int y) {
    const TPiece* piece = DragPiece();
    if (!piece)
        return {};
    const TRect before = DeviceDragRect();
    // Put back what the image covered, move it, keep it on the board, save what it will cover,
    // and draw the piece there.
    Draw(FSurface, FDrag.Device.X, FDrag.Device.Y, FDragDib);
    const TPoint place = DragPlace(FDrag, x, y, BoardRect(), CellWidth(), CellHeight());
    FDrag.X = place.X;
    FDrag.Y = place.Y;
    FDrag.Device = FDevice.DragPosition(place.X, place.Y);
    FDrag.Moved = true;
    const int w = FDevice.CellWidth(), h = FDevice.CellHeight();
    CopyRect(FDragDib, 0, 0, w, h, FSurface, FDrag.Device.X, FDrag.Device.Y);
    const TRect home = FDevice.CellRect(piece->HomeCell(), false);
    CopyRect(FSurface, FDrag.Device.X, FDrag.Device.Y, w, h, DrawnPicture(), home.Left, home.Top);
    return Union(before, DeviceDragRect());
}

void TBoardView::EndDrag(bool markWrongCells) {
    if (!FDragging)
        return;
    const TPoint c = RectCenter(DragRect());
    TPiece* carried = FBoard.PieceInCell(FDrag.Cell);
    TPiece* target = PieceAt(c.X, c.Y);
    if (carried && target)
        TBoard::SwapCells(*carried, *target);
    DrawBoard(markWrongCells);
}

TRect TBoardView::CancelDrag() {
    if (!FDragging)
        return {};
    // What the image covered goes back (at the press, the buffer's white covers the ring), then
    // the piece is drawn in its own cell again, over the white the moves left there.
    const TRect covered = DeviceDragRect();
    Draw(FSurface, FDrag.Device.X, FDrag.Device.Y, FDragDib);
    const TRect own = FDevice.CellRect(FDrag.Cell, true);
    if (const TPiece* piece = DragPiece()) {
        PaintPiece(FSurface, *piece);
        if (FMarkWrongCells)
            PaintMark(FSurface, *piece);
    }
    FDragging = false;
    return Union(covered, own);
}
