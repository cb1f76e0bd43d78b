#pragma once
// What the windows take from around them, in one place: the main window is given it when it is
// made and hands it on to every window it opens. The program builds it from the real services,
// a widget test from its own.

#include "forms/PictureReading.h"

class TDialogs;
class TPictureList;
class TRandomSource;
class TScreen;

// The picture-size cap and the low-colour flag are not here: the decoders read them wherever
// they run, the preview workers included, so they stay program-wide, set once at start.
struct TServices {
    // Shuffles and the random choices of a picture.
    TRandomSource* Random = nullptr;
    // Message boxes, the standard error box and modal windows.
    TDialogs* Dialogs = nullptr;
    // The pictures to choose from; the new-game dialog adds to it.
    TPictureList* Pictures = nullptr;
    // Runs every read of a picture the windows show; empty: each read runs as it is.
    TPictureReader Reader;
    // The primary screen as the windows see it.
    const TScreen* Screen = nullptr;
};

// The real ones around the given library: the clock-seeded generator, real message boxes and
// modal windows, plain reads, the real screen.
TServices ProgramServices(TPictureList& pictures);
