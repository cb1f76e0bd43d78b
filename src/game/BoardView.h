#pragma once
// Where the board lies in the board area and how it is painted, and the carrying of a piece with
// the mouse. The board is laid out and played in logical pixels; it is drawn onto the board
// surface, a 32-bit raster that covers the board area in device pixels (TDeviceGeometry) and that
// the board widget shows one raster pixel to one device pixel. At a ratio of 1 both are the same.

#include "core/Types.h"
#include "game/Board.h"
#include "game/BoardPicture.h"
#include "game/DeviceGeometry.h"
#include "game/Drag.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

// Colours of the board.
inline constexpr TColor clBoardBackground = clWhite;
inline constexpr TColor clFrameDark = RGBColor(172, 168, 153);
inline constexpr TColor clFrameLight = clWhite;
inline constexpr TColor clWrongCell = clRed;

// The centre of a rectangle, halves rounded down.
TPoint RectCenter(const TRect& r);

class TBoardView {
  public:
    // The view paints board's pieces from picture onto its surface. Board and picture belong to
    // the game, which keeps them alive as long as the view; each layout has the picture make the
    // pixels its cells are cut from.
    TBoardView(TBoard& board, TBoardPicture& picture) : FBoard(board), FPicture(picture) {}

    // The device pixel ratio to draw at (DrawingRatio applied); the next SetArea or layout uses
    // it.
    void SetRatio(double ratio) { FRatio = DrawingRatio(ratio); }
    double Ratio() const { return FRatio; }

    // The rule the device picture is made by: the smooth shrink, so that detail finer than the
    // device pixels shows as its mean colour rather than as false patterns, while detail they can
    // hold stays sharp. The benchmarks time the bilinear rule beside it.
    void SetDeviceResampling(TResampling rule) { FDeviceResampling = rule; }

    // The board area in logical pixels; the surface gets its device size.
    void SetArea(int width, int height);
    int AreaWidth() const { return FLayout.AreaWidth; }
    int AreaHeight() const { return FLayout.AreaHeight; }

    // The gap the next layout leaves between the cells.
    uint8_t Gap() const { return FGap; }
    void SetGap(uint8_t gap) { FGap = gap; }
    // How a board of colCount x rowCount cells is shown by the next layout: what a picture read
    // for it is read for.
    TBoardShown Shown(int colCount, int rowCount) const {
        return {colCount, rowCount,         FGap, FLayout.AreaWidth, FLayout.AreaHeight,
                FRatio,   FDeviceResampling};
    }
    // The board of the last layout, in logical pixels.
    int CellWidth() const { return FLayout.CellWidth; }
    int CellHeight() const { return FLayout.CellHeight; }
    const TRect& BoardRect() const { return FLayout.BoardRect; }
    // True once a layout has run on a board with a picture.
    bool HasLayout() const { return FHasLayout; }

    // How the layout is drawn on the surface.
    const TDeviceGeometry& Device() const { return FDevice; }
    // The board area in device pixels, as the board widget shows it.
    const TFastDIB& Surface() const { return FSurface; }
    // Holds what the carried image covers: one device cell.
    const TFastDIB& DragDib() const { return FDragDib; }
    // What the cells are cut from on the surface: the fitted picture at a ratio of 1, otherwise
    // the picture made at the device picture size.
    const TFastDIB& DrawnPicture() const { return FPicture.Cells(); }

    // Fits the picture to the area (minus the gaps and two pixels on each side), derives the cell
    // size and the board rectangle, has the picture make the pixels of that layout, sizes the drag
    // buffer, and paints area, board and frame. A drag in progress ends: the board it was carried
    // over is gone.
    void LayoutBoard(bool markWrongCells);
    // Every piece in its current cell on white, and the red marks when asked. The repaint covers
    // the carried image, so a drag in progress ends with it.
    void DrawBoard(bool markWrongCells);
    // Fills the whole area with the window's colour.
    void ClearArea();
    // What the surface shows of the board as it stands, with no piece carried: area, board and
    // frame of the last layout painted onto target, which takes the surface's size.
    void PaintBoard(TFastDIB& target, bool markWrongCells) const;

    TRect CellRect(TCellId cell, uint8_t gap, bool addOrigin) const;
    // The cell under a point; a point left of or above the board gives 255 in that byte.
    TCellId CellAtPoint(int x, int y) const;
    TPiece* PieceAt(int x, int y);
    // The red rings of misplaced pieces, and the board's frame, painted onto target.
    void MarkWrongCells(TFastDIB& target) const;
    void DrawBoardFrame(TFastDIB& target, const TRect& frame) const;

    // --- Carrying a piece ---
    bool Dragging() const { return FDragging; }
    // The drag in progress, or the last one, which stays readable after it ended.
    const TDrag& Drag() const { return FDrag; }
    // The carried piece, found by its cell; none while nothing is carried.
    const TPiece* DragPiece() const { return FDragging ? FBoard.PieceInCell(FDrag.Cell) : nullptr; }
    int GrabX() const { return FDrag.GrabX; }
    int GrabY() const { return FDrag.GrabY; }
    int DragX() const { return FDrag.X; }
    int DragY() const { return FDrag.Y; }
    TRect DragRect() const {
        return {FDrag.X, FDrag.Y, FDrag.X + CellWidth(), FDrag.Y + CellHeight()};
    }
    // Where the carried image is drawn on the surface.
    TRect DeviceDragRect() const;

    // Picks up the piece under the point, if any; while the cells are drawn without gaps its
    // cell gets a red ring. A drag whose release never came ends first. Returns the rectangle
    // that changed on the surface, in device pixels (empty if none).
    TRect BeginDrag(int x, int y, bool cellsShown);
    // Moves the carried image with the pointer, kept whole inside the board. Returns the
    // rectangle of the surface that changed (old and new place together), in device pixels.
    TRect MoveDrag(int x, int y);
    // Drops the carried piece on the piece under the centre of its image: the two exchange cells
    // and the board is repainted.
    void EndDrag(bool markWrongCells);
    // Ends a drag without a drop: the carried image leaves the surface and the piece's own cell
    // shows the piece as it stands (with its red mark when the board shows marks); nothing is
    // exchanged. Returns the rectangle that changed, in device pixels (empty when nothing was
    // carried).
    TRect CancelDrag();

  private:
    // The drawing steps, onto any raster of the surface's size.
    void PaintPieces(TFastDIB& target, bool markWrongCells) const;
    void PaintPiece(TFastDIB& target, const TPiece& piece) const;
    void PaintMark(TFastDIB& target, const TPiece& piece) const;
    // The frame around the board of the last layout.
    void PaintBoardFrame(TFastDIB& target) const;

    TBoard& FBoard;
    TBoardPicture& FPicture;
    TFastDIB FSurface;
    // What the carried image covers on the surface, put back when it moves on.
    TFastDIB FDragDib;
    bool FHasLayout = false;
    double FRatio = 1.0;
    TLogicalBoard FLayout;
    TDeviceGeometry FDevice;
    TResampling FDeviceResampling = TResampling::Smooth;
    uint8_t FGap = 1;

    // The last paint marked the misplaced pieces.
    bool FMarkWrongCells = false;
    // A piece is being carried; FDrag tells which, and where.
    bool FDragging = false;
    TDrag FDrag;
};
