#include "editor/HistoryActions.h"

#include <QAction>
#include <QUndoGroup>
#include <QUndoStack>
#include <string_view>

#include "platform/Cp1251.h"

namespace {

constexpr std::string_view kUndo = "Отменить"_cp;
constexpr std::string_view kRedo = "Повторить"_cp;

// The step a history action would take, after its own name.
QString StepCaption(std::string_view action, const QString& step) {
  const QString name = cp1251::ToUnicode(action);
  return step.isEmpty() ? name : name + QStringLiteral(": ") + step;
}

}  // namespace

void FollowHistories(QUndoGroup& group, QAction& undo, QAction& redo) {
  const auto show = [&group, &undo, &redo] {
    undo.setEnabled(group.canUndo());
    undo.setText(StepCaption(kUndo, group.canUndo() ? group.undoText() : QString()));
    redo.setEnabled(group.canRedo());
    redo.setText(StepCaption(kRedo, group.canRedo() ? group.redoText() : QString()));
  };
  // A step taken or undone, and another history made active, change what the two would do.
  QObject::connect(&group, &QUndoGroup::indexChanged, &undo, show);
  QObject::connect(&group, &QUndoGroup::activeStackChanged, &undo, show);
  QObject::connect(&group, &QUndoGroup::undoTextChanged, &undo, show);
  QObject::connect(&group, &QUndoGroup::redoTextChanged, &undo, show);
  show();
}
