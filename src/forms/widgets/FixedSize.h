#pragma once
// Windows of one size that the player cannot change, kept at that size by window managers too.

class QWidget;

// Gives window the fixed logical size width x height, and a base size that lets a window manager
// keep it. Above a ratio of 1 Qt asks the manager to resize in steps of one logical pixel in
// device pixels, rounded (2 at 1.5 and 1.75), counted from the base size; a manager that honours
// the steps takes a size that is not a whole number of them from the base to the step below, so a
// window 1511 device pixels wide at 1.5 would come out 1510. Called again as the window is shown
// (its steps are asked for before it is mapped) and when the ratio changes.
void SetFixedWindowSize(QWidget& window, int width, int height);
