#pragma once

class QMainWindow;

// Where the editor's window stood and how its docks were laid out (which are shown, where, their
// sizes, which tab of a group is in front), kept for the next start in the editor's settings file
// ([Window] Geometry and State).
namespace window_state {

void Keep(const QMainWindow& window);
// The window as it was kept; as it is when nothing was, or what was kept no longer fits it.
void Restore(QMainWindow& window);

}  // namespace window_state
