#pragma once
// What a screen reader hears of the game's own controls: roles, names and values where Qt would
// give an unnamed filler. The gauge is a progress bar with its value, captioned panels are texts
// that read their caption, picture controls are graphics, the main window is a frame, and a pair
// of tool buttons of which exactly one is down reads as radio buttons. Hidden controls are left
// out of the tree.

class QString;
class QWidget;

// Installs the interfaces; called by each of the game's controls as it is made.
void InstallAccessibility();
// Tell assistive technology that the gauge's value or a panel's caption changed.
void ReportProgressChange(QWidget* gauge, int progress);
void ReportCaptionChange(QWidget* panel, const QString& before, const QString& after);
