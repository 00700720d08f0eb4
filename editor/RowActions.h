#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/ModuleDocument.h"
#include "platform/GameFolder.h"

class ModuleFiles;
class ModuleGrid;
class QAction;

// The commands on the rows of the open module: a line added, inserted, deleted, moved up and down,
// duplicated, cut, copied and pasted, each one step of the document's history on the rows the grid
// has selected, and the rows it moved or made selected after; and the adventure jumps followed to
// the module they name and back. It holds the form's actions of these commands, as their one
// handler, and keeps them enabled only where they can act.
class RowActions : public QObject {
  Q_OBJECT

 public:
  // The form's actions, each connected to its command.
  struct Actions {
    QAction* add;
    QAction* insert;
    QAction* remove;
    QAction* up;
    QAction* down;
    QAction* duplicate;
    QAction* cut;
    QAction* copy;
    QAction* paste;
    QAction* followJump;
    QAction* back;
  };

  // The document, the grid, the files and the folder must outlive the handler.
  RowActions(ModuleDocument& document, ModuleGrid& grid, ModuleFiles& files,
             const GameFolder& folder, const Actions& actions, QObject* owner);

  // The new line is the one the author writes next: it is selected, so that Enter opens it.
  void AddLine();
  // Insert and Paste work above the row selected, or at the end when none is.
  void InsertLine();
  // Asks first when another line jumps to a row to be deleted.
  void DeleteLines();
  void MoveUp();
  void MoveDown();
  void Duplicate();
  void Copy();
  void Cut();
  // Text that is not rows is refused with a word in the status bar.
  void Paste();

  // Opens the module the selected row's adventure jump names, and Back the module and row a jump
  // was followed from, as many steps back as were followed.
  void FollowJump();
  void FollowModule(const std::string& name);
  // The module of a jump drawn on the campaign's map, opened at the jumping row.
  void FollowJumpAt(const std::string& module, int row);
  void Back();

  // The rows selected, in one run; none when no row is.
  std::optional<ModuleDocument::Span> SelectedSpan() const;
  void SelectRows(ModuleDocument::Span rows);

  // Moves need a row to pass, following a jump a module to go to, Back a step to go back.
  void UpdateActions();

 Q_SIGNALS:
  // A word for the status bar.
  void Said(const QString& status);

 private:
  // False, with a message, when Added rows more would make more than a module holds.
  bool RoomFor(std::int32_t added) const;
  bool MayDelete(ModuleDocument::Span rows) const;
  void Select(const std::optional<ModuleDocument::Span>& made);
  // The module the selected row's adventure jump names, if it has one.
  std::optional<std::string> JumpModule() const;

  ModuleDocument& document_;
  ModuleGrid& grid_;
  ModuleFiles& files_;
  const GameFolder& folder_;
  Actions actions_;
  // Where each jump followed came from: the module's file and the row selected.
  std::vector<std::pair<std::filesystem::path, int>> backSteps_;
};
