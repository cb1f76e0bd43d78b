#pragma once
// The size of the primary screen, which decides the compact layout and centres the windows.
// Widget tests put a size of their own in its place.

#include <QSize>

QSize ScreenSize();
// The part of it that windows may take (without the desktop's panels).
QSize ScreenAvailableSize();
// An empty size gives the real screen back.
void SetScreenSizeOverride(const QSize& size);
// The size in place of the real screen's, or an empty one.
QSize ScreenSizeOverride();
