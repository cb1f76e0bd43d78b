#pragma once
// Logical pixels, in which the game is played and laid out, and device pixels, on which it is
// drawn, at a device pixel ratio r.

#include "core/Types.h"

// The ratio the game draws at for a screen's ratio: at least 1 (a lower one is drawn at 1 and left
// to the window system), at most 4, and 1 for anything that is not a number.
double DrawingRatio(double screenRatio);

// The device length of a logical length that was computed, like a fitted picture's side:
// n × r rounded to the nearest whole pixel (halves up).
int DeviceLength(int logical, double ratio);

// Device pixels that cover a logical length wherever it starts: n × r rounded up, and one more
// when n × r is not whole, since the window system may place the start half a pixel off.
int DeviceExtent(int logical, double ratio);

// The smallest logical rectangle whose device pixels hold the device rectangle, with one device
// pixel to spare on each side when r is not whole.
TRect LogicalCover(const TRect& device, double ratio);

// An area of Width x Height logical pixels of a window and the device pixels that show it at
// Ratio: n × r rounded each way, or one fewer where the window system's rounding of the area's
// place leaves one fewer. At a ratio of 1 both are the same.
struct TDeviceArea {
    int Width = 0;
    int Height = 0;
    double Ratio = 1.0;
    int DeviceWidth = 0;
    int DeviceHeight = 0;
};

// The area as it shows wherever it lies: its sides times r, rounded.
TDeviceArea DeviceArea(int width, int height, double ratio);
// The area at (left, top) of its window: the device pixels from its rounded corner to its rounded
// far corner.
TDeviceArea DeviceAreaAt(int left, int top, int width, int height, double ratio);
