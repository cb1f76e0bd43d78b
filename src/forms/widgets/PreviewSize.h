#pragma once
// The size of the previews of the main window and of the new-game dialog, in logical pixels.

inline constexpr int kPreviewWidth = 148;
inline constexpr int kPreviewHeight = 111;
