#pragma once
// What a screen reader hears of the game's own controls: roles, names and values where Qt would
// give an unnamed filler. The gauge is a progress bar with its value, captioned panels are texts
// that read their caption, picture controls are graphics, the main window is a frame, and a pair
// of tool buttons of which exactly one is down reads as radio buttons. Hidden controls are left
// out of the tree.

#include <functional>

class QAbstractItemView;
class QAccessibleEvent;
class QString;
class QWidget;
class TBevelPanel;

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

// The control's value is read as the panel's caption ("Собрано 30 %"), and the panel, which only
// shows that value, leaves the tree so that it is not heard a second time.
void ReadValueFrom(QWidget* control, TBevelPanel* panel);
// Tell assistive technology that the view's current item has the focus.
void ReportCurrentItem(QAbstractItemView* view);
// Leaves a control that shows nothing (an empty label) out of the tree.
void LeaveOutOfTree(QWidget* w);
