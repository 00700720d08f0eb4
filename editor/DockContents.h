#pragma once

#include <functional>

class QDockWidget;
class QWidget;

// A dock's contents made the first time the dock is shown: a hidden dock costs its shell alone
// until then. The shell exists from the start, so that the window's saved state puts it back
// where it was, at its size, and tabbed beside the docks it was with.
//
// Make is called once, when Dock is first shown or first made not hidden while its window is
// hidden, as the saved state restores it before the first paint; it must do nothing when the
// contents were asked for and made before.
void MakeContentsOnFirstShow(QDockWidget& dock, std::function<void()> make);

// Contents into Dock, shown at once when the dock is on screen: added to a visible dock, a widget
// would show only after the event loop's next turn.
void SetContents(QDockWidget& dock, QWidget& contents);
