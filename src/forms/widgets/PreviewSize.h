#pragma once
// The size of the previews of the main window and of the new-game dialog, and of the
// open-picture dialog's pane, in logical pixels.

inline constexpr int kPreviewWidth = 148;
inline constexpr int kPreviewHeight = 111;
inline constexpr int kPaneWidth = 180;
inline constexpr int kPaneHeight = 135;
