#pragma once
// Qt's own texts (the open-picture dialog, context menus, standard buttons) in Russian, like every
// text of the game, whatever the system's locale.

// Loads Qt's Russian translation (qtbase_ru.qm from Qt's translations folder) into the running
// application; false when it is not installed, and Qt then speaks English.
bool InstallQtTranslation();
