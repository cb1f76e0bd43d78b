#pragma once
// Where the board lies in the board area and how it is painted, and the carrying of a piece with
// the mouse. Everything is drawn onto the board surface, a 32-bit raster of the board area's size
// that the board widget shows unscaled.

#include "core/Types.h"
#include "game/Board.h"
#include "pictures/FastDib.h"

// Colours of the board.
inline constexpr TColor clBoardBackground = clWhite;
inline constexpr TColor clFrameDark = RGBColor(172, 168, 153);
inline constexpr TColor clFrameLight = clWhite;
inline constexpr TColor clWrongCell = clRed;

// The centre of a rectangle, halves rounded down.
TPoint RectCenter(const TRect& r);

class TBoardView {
  public:
    // The view paints board's pieces from picture onto surface and keeps the cell under a
    // carried piece in drag. It owns none of them.
    TBoardView(TBoard& board, TFastDIB& picture, TFastDIB& surface, TFastDIB& drag)
        : FBoard(board), FPicture(picture), FSurface(surface), FDragDib(drag) {}

    // The board area: the part of the surface that is shown.
    void SetArea(int width, int height);
    int AreaWidth() const { return FAreaWidth; }
    int AreaHeight() const { return FAreaHeight; }

    uint8_t Gap() const { return FGap; }
    void SetGap(uint8_t gap) { FGap = gap; }
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    const TRect& BoardRect() const { return FBoardRect; }
    // True once a layout has run on a board with a picture.
    bool HasLayout() const { return FHasLayout; }

    // Fits the picture to the area (minus the gaps and two pixels on each side), derives the cell
    // size and the board rectangle, sizes the drag buffer, and paints area, board and frame.
    void LayoutBoard(bool markWrongCells);
    // Every piece in its current cell on white, and the red marks when asked.
    void DrawBoard(bool markWrongCells);
    // Fills the whole area with the window's colour.
    void ClearArea();

    TRect CellRect(TCellId cell, uint8_t gap, bool addOrigin) const;
    // The cell under a point; a point left of or above the board gives 255 in that byte.
    TCellId CellAtPoint(int x, int y) const;
    TPiece* PieceAt(int x, int y);
    void MarkWrongCells();
    void DrawBoardFrame(const TRect& frame);

    // --- Carrying a piece ---
    TPiece* DragPiece() const { return FDragPiece; }
    int GrabX() const { return FGrabX; }
    int GrabY() const { return FGrabY; }
    int DragX() const { return FDragX; }
    int DragY() const { return FDragY; }
    TRect DragRect() const { return {FDragX, FDragY, FDragX + FCellWidth, FDragY + FCellHeight}; }

    // Picks up the piece under the point, if any; while the cells are drawn without gaps its
    // cell gets a red ring. Returns the rectangle that changed on the surface (empty if none).
    TRect BeginDrag(int x, int y, bool cellsShown);
    // Moves the carried image with the pointer, kept whole inside the board. Returns the
    // rectangle of the surface that changed (old and new place together).
    TRect MoveDrag(int x, int y);
    // Drops the carried piece on the piece under the centre of its image: the two exchange cells
    // and the board is repainted.
    void EndDrag(bool markWrongCells);

  private:
    void Outline(const TRect& r, TColor c);

    TBoard& FBoard;
    TFastDIB& FPicture;
    TFastDIB& FSurface;
    TFastDIB& FDragDib;
    int FAreaWidth = 0;
    int FAreaHeight = 0;
    bool FHasLayout = false;

    uint8_t FGap = 1;
    int FCellWidth = 0;
    int FCellHeight = 0;
    TRect FBoardRect;

    TPiece* FDragPiece = nullptr;
    int FGrabX = 0;
    int FGrabY = 0;
    int FDragX = 0;
    int FDragY = 0;
};
