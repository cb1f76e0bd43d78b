#include "game/BoardView.h"

#include "pictures/QdrUtils.h"

#include <algorithm>

namespace {

// Floor of a / b for b > 0, also for negative a.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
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
    FAreaWidth = width;
    FAreaHeight = height;
    FSurface.SetSize(width, height, 32);
}

void TBoardView::ClearArea() {
    FillRect(FSurface, {0, 0, FAreaWidth, FAreaHeight}, clQdrWindow);
}

void TBoardView::LayoutBoard(bool markWrongCells) {
    const int cols = FBoard.ColCount(), rows = FBoard.RowCount();
    FitPicture(FPicture, FAreaWidth - (cols - 1) * FGap - 4, FAreaHeight - (rows - 1) * FGap - 4);
    FCellWidth = FPicture.Width() / cols;
    FCellHeight = FPicture.Height() / rows;
    const int boardWidth = cols * FCellWidth + (cols - 1) * FGap;
    const int boardHeight = rows * FCellHeight + (rows - 1) * FGap;
    FBoardRect.Left = (FAreaWidth - boardWidth) / 2;
    FBoardRect.Top = (FAreaHeight - boardHeight) / 2;
    FBoardRect.Right = FBoardRect.Left + boardWidth;
    FBoardRect.Bottom = FBoardRect.Top + boardHeight;
    FDragDib.SetSize(FCellWidth, FCellHeight, FPicture.Bpp());
    FHasLayout = true;
    ClearArea();
    DrawBoard(markWrongCells);
    DrawBoardFrame(
        {FBoardRect.Left - 1, FBoardRect.Top - 1, FBoardRect.Right + 1, FBoardRect.Bottom + 1});
}

void TBoardView::DrawBoard(bool markWrongCells) {
    FillRect(FSurface, FBoardRect, clBoardBackground);
    for (int c = 0; c < FBoard.ColCount(); ++c)
        for (int r = 0; r < FBoard.RowCount(); ++r) {
            const TPiece& p = FBoard.Piece(c, r);
            const TRect dest = CellRect(p.Cell(), FGap, true);
            const TRect source = CellRect(p.HomeCell(), 0, false);
            CopyRect(FSurface, dest.Left, dest.Top, FCellWidth, FCellHeight, FPicture, source.Left,
                     source.Top);
        }
    if (markWrongCells)
        MarkWrongCells();
}

TRect TBoardView::CellRect(TCellId cell, uint8_t gap, bool addOrigin) const {
    TRect r;
    r.Left = CellCol(cell) * (gap + FCellWidth);
    r.Top = CellRow(cell) * (gap + FCellHeight);
    if (addOrigin) {
        r.Left += FBoardRect.Left;
        r.Top += FBoardRect.Top;
    }
    r.Right = r.Left + FCellWidth;
    r.Bottom = r.Top + FCellHeight;
    return r;
}

TCellId TBoardView::CellAtPoint(int x, int y) const {
    const int stepX = FGap + FCellWidth, stepY = FGap + FCellHeight;
    // Cells of no size (a picture with fewer pixels than cells) map no point.
    if (stepX <= 0 || stepY <= 0)
        return MakeCellId(255, 255);
    const int col = FloorDiv(x - FBoardRect.Left, stepX);
    const int row = FloorDiv(y - FBoardRect.Top, stepY);
    // Any column or row outside 0 .. 255 names no cell; cutting it to its low byte could turn
    // a point far beside a board of tiny cells into one of its columns.
    auto byteOf = [](int v) { return uint8_t(v < 0 || v > 255 ? 255 : v); };
    return MakeCellId(byteOf(col), byteOf(row));
}

TPiece* TBoardView::PieceAt(int x, int y) {
    return FBoard.PieceInCell(CellAtPoint(x, y));
}

void TBoardView::MarkWrongCells() {
    for (int c = 0; c < FBoard.ColCount(); ++c)
        for (int r = 0; r < FBoard.RowCount(); ++r) {
            const TPiece& p = FBoard.Piece(c, r);
            if (p.InPlace())
                continue;
            const TRect cell = CellRect(p.Cell(), FGap, true);
            FrameRect(FSurface, cell, clWrongCell);
            FrameRect(FSurface, {cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1},
                      clWrongCell);
        }
}

void TBoardView::Outline(const TRect& r, TColor c) {
    const TPoint first[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    PolyLine(FSurface, first, 3, c);
    const TPoint second[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    PolyLine(FSurface, second, 3, c);
}

void TBoardView::DrawBoardFrame(const TRect& frame) {
    Outline(frame, clFrameDark);
    Outline({frame.Left - 1, frame.Top - 1, frame.Right - 1, frame.Bottom - 1}, clFrameLight);
}

TRect TBoardView::BeginDrag(int x, int y, bool cellsShown) {
    FDragPiece = PieceAt(x, y);
    if (!FDragPiece)
        return {};
    const TRect r = CellRect(FDragPiece->Cell(), FGap, true);
    if (!cellsShown)
        FrameRect(FSurface, r, clWrongCell);
    FGrabX = x - r.Left;
    FGrabY = y - r.Top;
    FDragX = r.Left;
    FDragY = r.Top;
    FDragDib.Fill(clWhite);
    return cellsShown ? TRect{} : r;
}

TRect TBoardView::MoveDrag(int x, int y) {
    if (!FDragPiece)
        return {};
    const TRect before = DragRect();
    // Put back what the image covered, move it, keep it on the board, save what it will cover,
    // and draw the piece there.
    Draw(FSurface, FDragX, FDragY, FDragDib);
    FDragX = x - FGrabX;
    FDragY = y - FGrabY;
    if (FDragX < FBoardRect.Left)
        FDragX = FBoardRect.Left;
    if (FDragY < FBoardRect.Top)
        FDragY = FBoardRect.Top;
    if (FDragX + FCellWidth > FBoardRect.Right)
        FDragX = FBoardRect.Right - FCellWidth;
    if (FDragY + FCellHeight > FBoardRect.Bottom)
        FDragY = FBoardRect.Bottom - FCellHeight;
    CopyRect(FDragDib, 0, 0, FCellWidth, FCellHeight, FSurface, FDragX, FDragY);
    const TRect home = CellRect(FDragPiece->HomeCell(), 0, false);
    CopyRect(FSurface, FDragX, FDragY, FCellWidth, FCellHeight, FPicture, home.Left, home.Top);
    return Union(before, DragRect());
}

void TBoardView::EndDrag(bool markWrongCells) {
    if (!FDragPiece)
        return;
    const TPoint c = RectCenter(DragRect());
    if (TPiece* target = PieceAt(c.X, c.Y))
        TBoard::SwapCells(*FDragPiece, *target);
    FDragPiece = nullptr;
    DrawBoard(markWrongCells);
}
