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
    const TLogicalBoard layout =
        LayOutBoard(FPicture.Width(), FPicture.Height(), FBoard.ColCount(), FBoard.RowCount(), FGap,
                    FLayout.AreaWidth, FLayout.AreaHeight);
    const TDeviceGeometry device(layout, FRatio);
    if (device.IsIdentity()) {
        FDevicePicture = TFastDIB();
    } else {
        // The most detailed copy at hand: a new picture is at full size, while one that an
        // earlier layout fitted already has fewer pixels than the device picture made from it.
        const bool fromPicture = FNewPicture || FDevicePicture.IsEmpty();
        ResamplePicture(fromPicture ? FPicture : FDevicePicture, device.PictureWidth(),
                        device.PictureHeight(), FDevicePicture, FDeviceResampling);
        // At this ratio the fitted picture only gives the layout its size: the cells are cut from
        // the device picture, and another ratio reads the file again. Its colours are left as
        // read.
        FPicture.SetPendingColors(nullptr);
    }
    FitPicture(FPicture, layout.BoxWidth, layout.BoxHeight);
    FNewPicture = false;

    FLayout = layout;
    FDevice = device;
    FSurface.SetSize(FDevice.AreaWidth(), FDevice.AreaHeight(), 32);
    FDragDib.SetSize(FDevice.CellWidth(), FDevice.CellHeight(), FPicture.Bpp());
    FHasLayout = true;
    ClearArea();
    DrawBoard(markWrongCells);
    const TRect& b = FDevice.BoardRect();
    const int line = FDevice.LineWidth();
    DrawBoardFrame({b.Left - line, b.Top - line, b.Right + line, b.Bottom + line});
    // A piece carried while the layout changes goes on from its own cell, which shows white
    // from the next move on.
    if (FDragPiece) {
        const TRect own = FDevice.CellRect(FDragPiece->Cell(), true);
        FDeviceDrag = TPoint{own.Left, own.Top};
        FDragDib.Fill(clWhite);
    }
}

void TBoardView::DrawBoard(bool markWrongCells) {
    FillRect(FSurface, FDevice.BoardRect(), clBoardBackground);
    const TFastDIB& picture = DrawnPicture();
    const int w = FDevice.CellWidth(), h = FDevice.CellHeight();
    for (int c = 0; c < FBoard.ColCount(); ++c)
        for (int r = 0; r < FBoard.RowCount(); ++r) {
            const TPiece& p = FBoard.Piece(c, r);
            const TRect dest = FDevice.CellRect(p.Cell(), true);
            const TRect source = FDevice.CellRect(p.HomeCell(), false);
            CopyRect(FSurface, dest.Left, dest.Top, w, h, picture, source.Left, source.Top);
        }
    if (markWrongCells)
        MarkWrongCells();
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

void TBoardView::MarkWrongCells() {
    for (int c = 0; c < FBoard.ColCount(); ++c)
        for (int r = 0; r < FBoard.RowCount(); ++r) {
            const TPiece& p = FBoard.Piece(c, r);
            if (!p.InPlace())
                Ring(FDevice.CellRect(p.Cell(), true), 2 * FDevice.LineWidth(), clWrongCell);
        }
}

void TBoardView::Ring(const TRect& r, int width, TColor c) {
    for (int i = 0; i < width; ++i)
        FrameRect(FSurface, {r.Left + i, r.Top + i, r.Right - i, r.Bottom - i}, c);
}

void TBoardView::Outline(const TRect& r, TColor c) {
    const TPoint first[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    PolyLine(FSurface, first, 3, c);
    const TPoint second[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    PolyLine(FSurface, second, 3, c);
}

void TBoardView::DrawBoardFrame(const TRect& frame) {
    // Lines of the device line width: the dark one next to the board on the left and top, the
    // light one outside it and next to the board on the right and bottom. Each is drawn as
    // nested outlines; at a width of 1 these are the outline of frame and of frame moved one
    // pixel up and left.
    const int line = FDevice.LineWidth();
    for (int i = 0; i < line; ++i)
        Outline({frame.Left + line - 1 - i, frame.Top + line - 1 - i, frame.Right + i,
                 frame.Bottom + i},
                clFrameDark);
    for (int i = 0; i < line; ++i)
        Outline({frame.Left - 1 - i, frame.Top - 1 - i, frame.Right - line + i,
                 frame.Bottom - line + i},
                clFrameLight);
}

TRect TBoardView::DeviceDragRect() const {
    return {FDeviceDrag.X, FDeviceDrag.Y, FDeviceDrag.X + FDevice.CellWidth(),
            FDeviceDrag.Y + FDevice.CellHeight()};
}

TRect TBoardView::BeginDrag(int x, int y, bool cellsShown) {
    FDragPiece = PieceAt(x, y);
    if (!FDragPiece)
        return {};
    const TRect r = CellRect(FDragPiece->Cell(), FGap, true);
    const TRect device = FDevice.CellRect(FDragPiece->Cell(), true);
    if (!cellsShown)
        Ring(device, FDevice.LineWidth(), clWrongCell);
    FGrabX = x - r.Left;
    FGrabY = y - r.Top;
    FDragX = r.Left;
    FDragY = r.Top;
    FDeviceDrag = {device.Left, device.Top};
    FDragDib.Fill(clWhite);
    return cellsShown ? TRect{} : device;
}

TRect TBoardView::MoveDrag(int x, int y) {
    if (!FDragPiece)
        return {};
    const TRect before = DeviceDragRect();
    // Put back what the image covered, move it, keep it on the board, save what it will cover,
    // and draw the piece there.
    Draw(FSurface, FDeviceDrag.X, FDeviceDrag.Y, FDragDib);
    FDragX = x - FGrabX;
    FDragY = y - FGrabY;
    const TRect& board = BoardRect();
    if (FDragX < board.Left)
        FDragX = board.Left;
    if (FDragY < board.Top)
        FDragY = board.Top;
    if (FDragX + CellWidth() > board.Right)
        FDragX = board.Right - CellWidth();
    if (FDragY + CellHeight() > board.Bottom)
        FDragY = board.Bottom - CellHeight();
    FDeviceDrag = FDevice.DragPosition(FDragX, FDragY);
    const int w = FDevice.CellWidth(), h = FDevice.CellHeight();
    CopyRect(FDragDib, 0, 0, w, h, FSurface, FDeviceDrag.X, FDeviceDrag.Y);
    const TRect home = FDevice.CellRect(FDragPiece->HomeCell(), false);
    CopyRect(FSurface, FDeviceDrag.X, FDeviceDrag.Y, w, h, DrawnPicture(), home.Left, home.Top);
    return Union(before, DeviceDragRect());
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
