#pragma once

class QAction;
class QUndoGroup;

// Undo and Redo of the form follow the history the group has active: each enabled only when
// there is a step to take, and named after it («Отменить: правка строки 4»). Triggering them is
// the caller's, who knows where the focus goes after.
void FollowHistories(QUndoGroup& group, QAction& undo, QAction& redo);
