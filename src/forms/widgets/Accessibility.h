#pragma once
// What a screen reader hears of the game's own controls: roles, names and values where Qt would
// give an unnamed filler. The gauge is a progress bar with its value, captioned panels are texts
// that read their caption, picture controls are graphics, the main window is a frame, and a pair
// of tool buttons of which exactly one is down reads as radio buttons. Hidden controls are left
// out of the tree.

#include <functional>

class QAccessibleEvent;
class QString;
class QWidget;

// Installs the interfaces; called by each of the game's controls as it is made.
void InstallAccessibility();
// Tell assistive technology that the gauge's value or a panel's caption changed.
void ReportProgressChange(QWidget* gauge, int progress);
void ReportCaptionChange(QWidget* panel, const QString& before, const QString& after);

// Where those changes go: to the platform's accessibility bridge while a screen reader listens,
// or to listener while one is set (an empty one gives the bridge back). Widget tests listen here:
// the offscreen platform has no bridge.
using TAccessibilityListener = std::function<void(QAccessibleEvent& event)>;
void SetAccessibilityListener(TAccessibilityListener listener);
const TAccessibilityListener& AccessibilityListener();
