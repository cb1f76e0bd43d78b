#pragma once
// The size of the primary screen, which decides the compact layout and centres the windows.
// Widget tests put a size of their own in its place.

#include <QSize>

QSize ScreenSize();
// The part of it that windows may take (without the desktop's panels).
QSize ScreenAvailableSize();
// An empty size gives the real screen back. The part windows may take is available, or the whole
// size when that is empty.
void SetScreenSizeOverride(const QSize& size, const QSize& available = QSize());
// The sizes in place of the real screen's, or empty ones.
QSize ScreenSizeOverride();
QSize ScreenAvailableSizeOverride();
