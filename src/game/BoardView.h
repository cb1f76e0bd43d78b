#pragma once
// Where the board lies in the board area and how it is painted, and the carrying of a piece with
// the mouse. The board is laid out and played in logical pixels; it is drawn onto the board
// surface, a 32-bit raster that covers the board area in device pixels (TDeviceGeometry) and that
// the board widget shows one raster pixel to one device pixel. At a ratio of 1 both are the same.

#include "core/Types.h"
#include "game/Board.h"
#include "game/DeviceGeometry.h"
#include "game/DevicePictureStream.h"
#include "game/Drag.h"
#include "pictures/DecodedPicture.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <memory>
#include <string>
#include <tuple>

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
    // the game, which keeps them alive as long as the view; the layout fits the picture in
    // place.
    TBoardView(TBoard& board, TDecodedPicture& picture) : FBoard(board), FPicture(picture) {}

    // Takes picture's pixels as the game's new picture (read from its file again, or another
    // one): the next layout makes the device picture from it at full size, not from the device
    // picture of the last layout.
    void SetPicture(TDecodedPicture picture) {
        FStream.reset();
        FPicture.Swap(picture);
        FNewPicture = true;
        FReadReduced = false;
    }
    // Reads fileName into the picture for a board of colCount x rowCount cells at the view's
    // ratio, area and gap, as a new picture: at a ratio of 1 at full size (LoadPicture); above it
    // a JPEG file only at the reduced size that still holds the device picture
    // (LoadReducedPicture). Raises the errors of LoadPicture; the picture is unchanged then.
    void ReadPicture(const std::string& fileName, int colCount, int rowCount);
    // The new picture's full size as its file has it (upright), whatever size it was read at.
    int FileWidth() const { return FReadReduced ? FFileWidth : FPicture.Width(); }
    int FileHeight() const { return FReadReduced ? FFileHeight : FPicture.Height(); }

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
    // What the cells are cut from on the surface: the picture at a ratio of 1, otherwise the
    // picture resampled to the device picture size.
    const TFastDIB& DrawnPicture() const {
        return FDevice.IsIdentity() ? FPicture : FDevicePicture;
    }

    // Fits the picture to the area (minus the gaps and two pixels on each side), derives the cell
    // size and the board rectangle, sizes the drag buffer, and paints area, board and frame. Above
    // a ratio of 1 the device picture is resampled first, from the picture while it is a new
    // one (as read) and otherwise from the device picture of the last layout; the picture then
    // only keeps the fitted size (its pixels are not drawn at that ratio and are left blank).
    // A drag in progress ends: the board it was carried over is gone.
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
    TDecodedPicture& FPicture;
    TFastDIB FSurface;
    // What the carried image covers on the surface, put back when it moves on.
    TFastDIB FDragDib;
    bool FHasLayout = false;
    double FRatio = 1.0;
    TLogicalBoard FLayout;
    TDeviceGeometry FDevice;
    TFastDIB FDevicePicture;
    // The cells the device picture was cut into when it was made.
    struct {
        int ColCount = 0;
        int RowCount = 0;
        int CellWidth = 0;
        int CellHeight = 0;
    } FDevicePictureCells;
    TResampling FDeviceResampling = TResampling::Smooth;
    // The picture has not been laid out since it was read.
    bool FNewPicture = true;
    // The new picture was read reduced from a file of FFileWidth x FFileHeight pixels.
    bool FReadReduced = false;
    int FFileWidth = 0;
    int FFileHeight = 0;
    uint8_t FGap = 1;

    // The last paint marked the misplaced pieces.
    bool FMarkWrongCells = false;
    // A piece is being carried; FDrag tells which, and where.
    bool FDragging = false;
    TDrag FDrag;

    // What a layout of the new picture and its device picture depend on.
    struct TLayoutInputs {
        int FileWidth, FileHeight, ColCount, RowCount, Gap, AreaWidth, AreaHeight;
        double Ratio;
        TResampling Rule;
        bool operator==(const TLayoutInputs& o) const {
            return std::tie(FileWidth, FileHeight, ColCount, RowCount, Gap, AreaWidth, AreaHeight,
                            Ratio, Rule) == std::tie(o.FileWidth, o.FileHeight, o.ColCount,
                                                     o.RowCount, o.Gap, o.AreaWidth, o.AreaHeight,
                                                     o.Ratio, o.Rule);
        }
    };
    TLayoutInputs LayoutInputs(int colCount, int rowCount) const;
    // Above a ratio of 1, the device picture of the new picture, made while it was decoded for
    // the layout of FStreamedLayout.
    std::unique_ptr<TDevicePictureStream> FStream;
    TLayoutInputs FStreamedLayout{};
};
