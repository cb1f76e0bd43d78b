#pragma once
// The game keeps nothing between runs. Qt's own widgets would: the file dialog stores its last
// folder, history, places and column widths in the user's QtProject.conf and restores them at the
// next opening.

// Points the user's settings of this process at a place where nothing can be read or written, so
// that no widget restores or stores anything. The game itself has no settings.
void KeepNoSettings();
