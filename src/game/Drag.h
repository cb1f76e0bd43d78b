#pragma once
// What the player carries with the mouse, as a value. The piece is named by the cell it was
// taken from, never by its place in the board's storage: a board rebuilt under a drag cannot
// leave the drag pointing at memory that is gone. The drag lives only while the board stands as
// it was at the press; every change of the board ends it first.

#include "core/Types.h"
#include "game/Board.h"

struct TDrag {
    // The carried piece's own cell, which it keeps until the drop.
    TCellId Cell = 0;
    // Where the piece was taken hold of: the pointer at the press minus the cell's top-left
    // corner, in logical pixels.
    int GrabX = 0;
    int GrabY = 0;
    // The carried image's top-left corner in logical pixels; the piece's own cell until the
    // first move.
    int X = 0;
    int Y = 0;
    // Where the image was last drawn on the surface, in device pixels.
    TPoint Device;
    // The image has been drawn at least once: from then on the piece's own cell shows white.
    bool Moved = false;
};

// The place of the carried image for the pointer at (x, y): the grip taken off, then kept whole
// inside the board, the left and top edges before the right and bottom ones.
TPoint DragPlace(const TDrag& drag, int x, int y, const TRect& board, int cellWidth,
                 int cellHeight);
