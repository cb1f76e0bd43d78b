#pragma once
// What a screen reader hears of the game's controls beyond what Qt's own interfaces tell of the Qt
// controls they derive from: the gauge's value as it shows it, captioned panels as texts that
// read their caption and the others as panes, picture controls as graphics, track bars with the
// value their panel shows, the main window as a frame, and a pair of tool buttons of which exactly
// one is down as radio buttons. Hidden controls, and those a window leaves out, are not in the
// tree.

#include <functional>

class QAbstractItemView;
class QAccessibleEvent;
class QString;
class QWidget;
class TBevelPanel;

// Installs the interfaces; called by each of the game's controls as it is made.
void InstallAccessibility();
// Tell assistive technology that the gauge's value or a panel's caption changed (of the gauge Qt
// tells the platform's bridge itself: only a listener is told here).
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
