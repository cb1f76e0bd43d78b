/*
 * Fills TServices with the real generator, dialogs and screen and the given library, leaving
 * Reader empty.
 */
#include "forms/Services.h"

#include "forms/Dialogs.h"
#include "forms/Screen.h"
#include "game/Random.h"

TServices ProgramServices(TPictureList& pictures) {
    TServices services;
    services.Random = &ProgramRandom();
    services.Dialogs = &RealDialogs();
    // Only its address is kept, so the library must outlive every copy of these services.
    services.Pictures = &pictures;
    services.Screen = &RealScreen();
    return services;
}
