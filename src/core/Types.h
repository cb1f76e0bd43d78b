#pragma once
// Small value types shared by the board, the pictures and the windows.

#include <cstdint>

// Right and Bottom are exclusive.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect& a, const TRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
    friend bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
};

// A colour value as the window system keeps it: red in the low byte, blue in the high one.
using TColor = uint32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr uint8_t ColorRed(TColor c) {
    return uint8_t(c & 0xFF);
}
constexpr uint8_t ColorGreen(TColor c) {
    return uint8_t((c >> 8) & 0xFF);
}
constexpr uint8_t ColorBlue(TColor c) {
    return uint8_t((c >> 16) & 0xFF);
}

inline constexpr TColor clWhite = RGBColor(255, 255, 255);
inline constexpr TColor clRed = RGBColor(255, 0, 0);
// The main window's colour, also the fill around the board and behind the preview.
inline constexpr TColor clQdrWindow = RGBColor(255, 213, 170);
