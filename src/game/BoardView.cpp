#include "game/BoardView.h"

#include "pictures/ColorProfile.h"
#include "pictures/QdrUtils.h"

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

// How each side of a picture is cut into the cells of layout cells: in proportion to the size the
// picture has, or, for a picture decoded reduced from a file of fileWidth x fileHeight, where a
// read at full size would put the edges.
void CutIntoCells(const TLogicalBoard& cells, const TFastDIB& picture, bool readReduced,
                  int fileWidth, int fileHeight, TCellCut& cutX, TCellCut& cutY) {
    if (readReduced) {
        const int eighths = DecodedEighths(fileWidth, fileHeight, picture);
        cutX = {cells.ColCount, int64_t(cells.CellWidth) * fileWidth, cells.PictureWidth, eighths,
                fileWidth};
        cutY = {cells.RowCount, int64_t(cells.CellHeight) * fileHeight, cells.PictureHeight,
                eighths, fileHeight};
    } else {
        cutX = {cells.ColCount, int64_t(cells.CellWidth) * picture.Width(), cells.PictureWidth};
        cutY = {cells.RowCount, int64_t(cells.CellHeight) * picture.Height(), cells.PictureHeight};
    }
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

void TBoardView::ReadPicture(const std::string& fileName, int colCount, int rowCount) {
    if (FRatio == 1.0) {
        TDecodedPicture picture;
        LoadPicture(fileName, picture);
        SetPicture(std::move(picture));
        return;
    }
    // What was made of the last picture reads none of it any more.
    FStream.reset();
    TDecodedPicture picture;
    int width = 0, height = 0;
    const auto layOut = [&](int w, int h) {
        return LayOutBoard(w, h, colCount, rowCount, FGap, FLayout.AreaWidth, FLayout.AreaHeight);
    };
    // The device picture is made while the picture decodes, for the layout the picture gets if
    // nothing changes before it; the layout checks that nothing did.
    auto stream = std::make_unique<TDevicePictureStream>(
        [&](const TFastDIB& decoded, TDevicePictureStream::TPlan& plan) {
            // A file read at full size has the picture's size.
            const int w = width > 0 ? width : decoded.Width();
            const int h = width > 0 ? height : decoded.Height();
            const TLogicalBoard cells = layOut(w, h);
            const TDeviceGeometry device(cells, FRatio);
            if (device.IsIdentity())
                return false;
            TCellCut cutX, cutY;
            CutIntoCells(cells, decoded, true, w, h, cutX, cutY);
            plan.Width = device.PictureWidth();
            plan.Height = device.PictureHeight();
            return CellPartsInOnePass(decoded.Width(), decoded.Height(), cutX, cutY, plan.Width,
                                      plan.Height, device.CellWidth(), device.CellHeight(),
                                      FDeviceResampling, plan.Columns, plan.Rows);
        });
    LoadReducedPicture(
        fileName,
        [&](int w, int h, int& shownWidth, int& shownHeight) {
            width = w;
            height = h;
            const TDeviceGeometry device(layOut(w, h), FRatio);
            shownWidth = device.PictureWidth();
            shownHeight = device.PictureHeight();
        },
        picture, width, height, stream.get());
    SetPicture(std::move(picture));
    FReadReduced = true;
    FFileWidth = width;
    FFileHeight = height;
    FStream = std::move(stream);
    FStreamedLayout = LayoutInputs(colCount, rowCount);
}

TBoardView::TLayoutInputs TBoardView::LayoutInputs(int colCount, int rowCount) const {
    return {FileWidth(), FileHeight(), colCount,           rowCount, FGap, FLayout.AreaWidth,
            FLayout.AreaHeight,        FRatio, FDeviceResampling};
}

void TBoardView::LayoutBoard(bool markWrongCells) {
    // A new picture may have been read reduced: its size is the file's.
    const TLogicalBoard layout =
        LayOutBoard(FNewPicture ? FileWidth() : FPicture.Width(),
                    FNewPicture ? FileHeight() : FPicture.Height(), FBoard.ColCount(),
                    FBoard.RowCount(), FGap, FLayout.AreaWidth, FLayout.AreaHeight);
    const TDeviceGeometry device(layout, FRatio);
    if (device.IsIdentity()) {
        FStream.reset();
        FDevicePicture = TFastDIB();
        FitPicture(FPicture, layout.BoxWidth, layout.BoxHeight);
    } else {
        // The most detailed copy at hand: a new picture is as read (at full size, or reduced to
        // no less than the device picture), while one that an earlier layout fitted already has
        // fewer pixels than the device picture made from it. Above a ratio of 1 the fitted picture
        // keeps only its size, so after such a layout the device picture is the copy at hand.
        // Each cell is made from its own part of the picture, so that a piece carries no fringe
        // of the piece it stood beside in the picture.
        const bool fromPicture = FNewPicture || FDevicePicture.IsEmpty();
        // Made already while the picture decoded, when it was planned for this layout.
        TFastDIB streamed;
        const bool fromStream =
            FNewPicture && FStream &&
            FStreamedLayout == LayoutInputs(FBoard.ColCount(), FBoard.RowCount()) &&
            FStream->Take(streamed);
        FStream.reset();
        if (fromStream) {
            ConvertToScreenColors(streamed, FPicture.PendingColors());
            FDevicePicture.Swap(streamed);
        } else {
            TCellCut cutX, cutY;
            if (fromPicture) {
                // The cells as the layout that fits this picture counts them: a new picture's own
                // layout (cut in proportion to the size it was read at; one decoded reduced where
                // a read at full size would cut it), or the last one, which fitted the picture to
                // its size.
                const TLogicalBoard& cells = FNewPicture || !FHasLayout ? layout : FLayout;
                CutIntoCells(cells, FPicture, FNewPicture && FReadReduced, FFileWidth, FFileHeight,
                             cutX, cutY);
            } else {
                cutX = {FDevicePictureCells.ColCount, FDevicePictureCells.CellWidth, 1};
                cutY = {FDevicePictureCells.RowCount, FDevicePictureCells.CellHeight, 1};
            }
            ResampleByCells(fromPicture ? FPicture : FDevicePicture, cutX, cutY,
                            device.PictureWidth(), device.PictureHeight(), device.CellWidth(),
                            device.CellHeight(), FDevicePicture, FDeviceResampling);
        }
        FDevicePictureCells = {layout.ColCount, layout.RowCount, device.CellWidth(),
                               device.CellHeight()};
        // At this ratio the fitted picture only gives the layout its size: the cells are cut from
        // the device picture, and another ratio reads the file again.
        if (FPicture.Width() != layout.PictureWidth || FPicture.Height() != layout.PictureHeight)
            FPicture.SetSize(layout.PictureWidth, layout.PictureHeight, FPicture.Bpp());
        FPicture.DropPendingColors();
    }
    FNewPicture = false;
    FReadReduced = false;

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
