/*
 * Turns the pointer into the carried image's corner, kept on the board.
 */
#include "game/Drag.h"

TPoint DragPlace(const TDrag& drag, int x, int y, const TRect& board, int cellWidth,
                 int cellHeight) {
    TPoint p{x - drag.GrabX, y - drag.GrabY};
    if (p.X < board.Left)
        p.X = board.Left;
    if (p.Y < board.Top)
        p.Y = board.Top;
    // Runs after the left clamp, so a cell wider than the board ends flush right.
    if (p.X + cellWidth > board.Right)
        p.X = board.Right - cellWidth;
    if (p.Y + cellHeight > board.Bottom)
        p.Y = board.Bottom - cellHeight;
    return p;
}
