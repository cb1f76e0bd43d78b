#pragma once
// From logical pixels, in which the game is played, to device pixels, on which it is drawn. At a
// device pixel ratio r the board surface holds about r times as many pixels each way; the board's
// logical geometry (cells, gaps, board rectangle, the carried piece's place) is mapped onto it so
// that every cell keeps one device size, every gap one width, and each step from one cell to the
// next is the logical step times r, rounded. At r = 1 every device figure equals its logical one.

#include "core/DeviceScale.h"
#include "core/Types.h"
#include "game/Board.h"

// A cell of a grid whose first cell has its top-left corner at (left, top), the cells following
// each other by stepX and stepY pixels.
TRect GridCellRect(TCellId cell, int cellWidth, int cellHeight, int stepX, int stepY, int left,
                   int top);

// What a layout of the board found, in logical pixels.
struct TLogicalBoard {
    int AreaWidth = 0;
    int AreaHeight = 0;
    int ColCount = 0;
    int RowCount = 0;
    int Gap = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    TRect BoardRect;
    // The box the picture is fitted to (the area less the gaps and two pixels on each side), and
    // the fitted picture's size.
    int BoxWidth = 0;
    int BoxHeight = 0;
    int PictureWidth = 0;
    int PictureHeight = 0;
};

// The layout of a board of colCount x rowCount cells on an area of areaWidth x areaHeight
// logical pixels: the picture fitted (FittedSize, with its errors) to the area less the gaps and
// two pixels on each side, cells of the fitted size over the count (rounded down), and the board
// with its gaps centred on the area (halves rounded down).
TLogicalBoard LayOutBoard(int pictureWidth, int pictureHeight, int colCount, int rowCount, int gap,
                          int areaWidth, int areaHeight);

class TDeviceGeometry {
  public:
    // The identity of an empty board.
    TDeviceGeometry() = default;
    // The device geometry of a logical board at ratio r (DrawingRatio applied).
    TDeviceGeometry(const TLogicalBoard& board, double ratio);

    double Ratio() const { return FRatio; }
    bool IsIdentity() const { return FRatio == 1.0; }

    // The surface: device pixels that cover the board area.
    int AreaWidth() const { return FAreaWidth; }
    int AreaHeight() const { return FAreaHeight; }
    // Every cell has this size; the gaps of a row (GapX) and of a column (GapY) are one width,
    // 0 while the logical gap is 0, otherwise the line width.
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    int GapX() const { return FGapX; }
    int GapY() const { return FGapY; }
    // The board, gaps included, centred on the logical board's centre times r, and moved or
    // narrowed where needed to leave its frame whole inside the area.
    const TRect& BoardRect() const { return FBoardRect; }
    // The picture the cells are cut from: the logical fitted picture's sides scaled by the
    // device cell size over the logical one, so that its cells are the device cells.
    int PictureWidth() const { return FPictureWidth; }
    int PictureHeight() const { return FPictureHeight; }
    // The width of a one-pixel logical line: r rounded, at least 1.
    int LineWidth() const { return FLineWidth; }

    // The cell on the surface (with origin) or its region in the device picture (without).
    TRect CellRect(TCellId cell, bool onBoard) const;
    // The device place of a carried image whose logical top-left corner is (x, y) on the board:
    // the distance from the board's corner scaled by the device step over the logical one, then
    // kept inside the device board.
    TPoint DragPosition(int x, int y) const;

  private:
    double FRatio = 1.0;
    TLogicalBoard FLogical;
    int FAreaWidth = 0;
    int FAreaHeight = 0;
    int FCellWidth = 0;
    int FCellHeight = 0;
    int FGapX = 0;
    int FGapY = 0;
    TRect FBoardRect;
    int FPictureWidth = 0;
    int FPictureHeight = 0;
    int FLineWidth = 1;
};
