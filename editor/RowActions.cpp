/*
 * Turns the row and jump actions into calls on the document and shows the result in the grid. An
 * editing command takes the selected span, asks MayDelete() or RoomFor() where rows go or come,
 * lets the document make the change, and passes the span it returns to Select(). Jumps go through
 * FollowModule(), which pushes the place left onto backSteps_, and Back() pops it. Both ask
 * files_.MayLeave() before another module is opened.
 */
#include "editor/RowActions.h"

#include <QAction>
#include <algorithm>

#include "editor/ModuleFiles.h"
#include "editor/ModuleGrid.h"
#include "editor/ModuleSearch.h"
#include "editor/RowsClipboard.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Services.h"
#include "texts/verdax.h"

namespace {

using Span = ModuleDocument::Span;

constexpr std::string_view kRowsTitle = "Строки модуля"_cp;
constexpr std::string_view kDeleteTitle = "Удалить строки"_cp;
constexpr std::string_view kNoRows = "В буфере обмена нет строк."_cp;
constexpr std::string_view kTooWide =
    "В буфере обмена не строки модуля: в строке %d больше пяти ячеек."_cp;
constexpr std::string_view kDelete = "Удалить"_cp;
constexpr std::string_view kCancel = "Отмена"_cp;
// The question before deleting rows that other lines jump to.
constexpr std::string_view kJumpsTo = "На строку "_cp;
constexpr std::string_view kLeadOne = " ведёт ответ "_cp;
constexpr std::string_view kLeadMany = " ведут ответы "_cp;
constexpr std::string_view kAnd = " и "_cp;
constexpr std::string_view kDeleteQuestion = "Удалить?"_cp;

std::string TooManyRows() {
  return std::string("В модуле может быть не больше "_cp) + IntToText(module_file::kEditorLines) +
         std::string(" строки."_cp);
}

// "На строку 7 ведут ответы 2 и 5. " for each row deleted that other lines jump to.
std::string JumpsQuestion(const std::map<std::int32_t, std::vector<std::int32_t>>& jumps) {
  std::string question;
  for (const auto& [target, from] : jumps) {
    // Rows count from 0 in the table and from 1 for the author, here and for the jumping lines
    // below.
    question += std::string(kJumpsTo) + IntToText(target + 1);
    question += from.size() == 1 ? kLeadOne : kLeadMany;
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (i > 0) question += i + 1 == from.size() ? std::string(kAnd) : std::string(", ");
      question += IntToText(from[i] + 1);
    }
    question += ". ";
  }
  return question + std::string(kDeleteQuestion);
}

// "В буфере обмена нет строк." or the row of more than five cells that refused the text.
std::string PasteRefusal(std::int32_t tooWide) {
  // Zero means that no line was too wide, so the text simply held no rows.
  if (tooWide == 0) return std::string(kNoRows);
  return std::string(kTooWide).replace(kTooWide.find("%d"), 2, IntToText(tooWide));
}

}  // namespace

RowActions::RowActions(ModuleDocument& document, ModuleGrid& grid, ModuleFiles& files,
                       const GameFolder& folder, const Actions& actions, QObject* owner)
    : QObject(owner),
      document_(document),
      grid_(grid),
      files_(files),
      folder_(folder),
      actions_(actions) {
  const std::pair<QAction*, void (RowActions::*)()> handlers[] = {
      {actions.add, &RowActions::AddLine},
      {actions.insert, &RowActions::InsertLine},
      {actions.remove, &RowActions::DeleteLines},
      {actions.up, &RowActions::MoveUp},
      {actions.down, &RowActions::MoveDown},
      {actions.duplicate, &RowActions::Duplicate},
      {actions.cut, &RowActions::Cut},
      {actions.copy, &RowActions::Copy},
      {actions.paste, &RowActions::Paste},
      {actions.followJump, &RowActions::FollowJump},
      {actions.back, &RowActions::Back},
  };
  for (const auto& [action, handler] : handlers) {
    ConnectHandler(action, &QAction::triggered, this, handler);
  }
}

void RowActions::AddLine() {
  if (!document_.AddLine()) {
    services().ShowMessage({TooManyRows(), std::string(kRowsTitle)});
    grid_.setFocus();
    return;
  }
  // The document adds at the end, so the new line is the last row, counted from 0.
  const int added = document_.Table().RowCount() - 1;
  grid_.selectRow(added);
  grid_.scrollTo(grid_.model()->index(added, 0));
  grid_.setFocus();
}

std::optional<Span> RowActions::SelectedSpan() const {
  const std::vector<int> rows = grid_.SelectedRows();
  if (rows.empty()) return std::nullopt;
  // Relies on SelectedRows() being in ascending order: rows 3, 4 and 5 give first 3 and count 5 -
  // 3 + 1 = 3.
  return Span{rows.front(), rows.back() - rows.front() + 1};
}

// Replaces the grid's selection with the given rows. An empty span, or one that starts past the
// last row, leaves nothing selected.
void RowActions::SelectRows(Span rows) {
  grid_.clearSelection();
  if (rows.count <= 0 || rows.first >= grid_.RowCount()) return;
  const QAbstractItemModel* model = grid_.model();
  const QModelIndex first = model->index(rows.first, 0);
  // Cut off at the table's end: first 8 and count 5 in a table of 10 rows give min(13, 10) - 1 = 9
  // as the last row.
  const int last = std::min(rows.first + rows.count, grid_.RowCount()) - 1;
  // NoUpdate moves the current cell without touching the selection, which the next call then makes
  // over whole rows.
  grid_.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  grid_.selectionModel()->select(
      QItemSelection(first, model->index(last, ModuleTable::kColumns - 1)),
      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grid_.scrollTo(first);
}

// Asked before the document is changed, so a refusal leaves the module as it was.
bool RowActions::RoomFor(std::int32_t added) const {
  if (document_.Fits(added)) return true;
  services().ShowMessage({TooManyRows(), std::string(kRowsTitle)});
  return false;
}

// When the document returns no span, the selection stays as it is; the grid gets the focus back
// either way.
void RowActions::Select(const std::optional<Span>& made) {
  if (made) SelectRows(*made);
  grid_.setFocus();
}

void RowActions::MoveUp() {
  if (const auto rows = SelectedSpan()) Select(document_.MoveUp(*rows));
}

void RowActions::MoveDown() {
  if (const auto rows = SelectedSpan()) Select(document_.MoveDown(*rows));
}

void RowActions::InsertLine() {
  const auto rows = SelectedSpan();
  // The index equal to the row count stands for the place after the last row, as in Paste().
  if (RoomFor(1)) Select(document_.InsertLine(rows ? rows->first : grid_.RowCount()));
}

bool RowActions::MayDelete(Span rows) const {
  const auto jumps = document_.JumpsInto(rows);
  // No question is asked when nothing jumps into the span. Otherwise 0, the index of «Удалить», is
  // the one answer that allows the deletion.
  return jumps.empty() || services().Ask({JumpsQuestion(jumps), std::string(kDeleteTitle)},
                                         {std::string(kDelete), std::string(kCancel)}) == 0;
}

void RowActions::DeleteLines() {
  const auto rows = SelectedSpan();
  if (rows && MayDelete(*rows)) Select(document_.DeleteLines(*rows));
}

void RowActions::Duplicate() {
  const auto rows = SelectedSpan();
  // A copy of the span needs as many new rows as the span has, so the room is checked for its
  // count.
  if (rows && RoomFor(rows->count)) Select(document_.Duplicate(*rows));
}

void RowActions::Copy() {
  if (const auto rows = SelectedSpan()) rows_clipboard::Put(document_.CellsOf(*rows));
  grid_.setFocus();
}

void RowActions::Cut() {
  const auto rows = SelectedSpan();
  // Asked before the clipboard is touched, so that «Отмена» leaves both the clipboard and the
  // module alone.
  if (!rows || !MayDelete(*rows)) return;
  // The cells are read before CutLines() takes the rows out of the document.
  rows_clipboard::Put(document_.CellsOf(*rows));
  Select(document_.CutLines(*rows));
}

void RowActions::Paste() {
  rows_text::Decoded pasted = rows_clipboard::Take();
  // Covers an empty clipboard as well as text refused for a line with too many cells, since
  // Decode() returns no rows then; tooWide tells the two apart.
  if (pasted.rows.empty()) {
    Q_EMIT Said(cp1251::ToUnicode(PasteRefusal(pasted.tooWide)));
    grid_.setFocus();
    return;
  }
  const auto rows = SelectedSpan();
  // The whole paste must fit; it is not shortened to the room left.
  if (!RoomFor(static_cast<std::int32_t>(pasted.rows.size()))) return;
  Select(document_.Paste(rows ? rows->first : grid_.RowCount(), std::move(pasted.rows)));
}

// "*name" is the game's adventure jump; older modules wrote "#name", which the line editor reads
// the same way.
std::optional<std::string> RowActions::JumpModule() const {
  const std::optional<int> row = grid_.SelectedRow();
  if (!row) return std::nullopt;
  const std::string& go = document_.Table().Cell(ModuleTable::kGo, *row);
  if (const lines::Jump jump = lines::JumpOf(go); jump.kind == lines::Jump::kModule) {
    return jump.module;
  }
  // A lone "#" names no module, hence the size check; "#cave" gives "cave".
  if (go.size() > 1 && go.front() == '#') return go.substr(1);
  return std::nullopt;
}

void RowActions::FollowJump() {
  if (const auto name = JumpModule()) FollowModule(*name);
}

// A module never named, whose changes were given up, leaves nothing to come back to.
void RowActions::FollowModule(const std::string& name) {
  // The name is checked first, so that an empty one does not bring up the question about leaving
  // the module.
  if (name.empty() || !files_.MayLeave()) return;
  // The file and the row are taken before Open() puts another module in their place.
  const std::filesystem::path from = document_.FileName();
  const int row = grid_.SelectedRow().value_or(0);
  files_.Open(folder_.ModulePath(settings::Language(folder_), name));
  // Recorded after Open(), so that an exception from it leaves no step back to a module that was
  // never left.
  if (!from.empty()) backSteps_.emplace_back(from, row);
  SelectRows({0, 1});
}

void RowActions::FollowJumpAt(const std::string& module, int row) {
  FollowModule(module);
  // FollowModule() may have returned without opening anything. Comparing the open module's name
  // keeps the row from being selected in the wrong one; on a match it replaces the first row
  // selected there.
  if (module_search::ScriptName(folder_, document_.FileName()) == module) SelectRows({row, 1});
}

void RowActions::Back() {
  if (backSteps_.empty() || !files_.MayLeave()) return;
  // A copy, not a reference: row is still used after pop_back() has destroyed the element.
  const auto [file, row] = backSteps_.back();
  files_.Open(file);
  // Popped once the file is open; if the author stays or Open() throws, the step remains for
  // another try.
  backSteps_.pop_back();
  // If the module has become shorter than this row, SelectRows() selects nothing.
  SelectRows({row, 1});
}

void RowActions::UpdateActions() {
  const std::optional<Span> rows = SelectedSpan();
  for (QAction* action : {actions_.remove, actions_.duplicate, actions_.copy, actions_.cut}) {
    action->setEnabled(rows.has_value());
  }
  actions_.up->setEnabled(rows && rows->first > 0);
  // The span must end before the last row: in a table of 10, first 7 and count 3 reach 10, and 10
  // < 10 turns the action off.
  actions_.down->setEnabled(rows && rows->first + rows->count < grid_.RowCount());
  actions_.followJump->setEnabled(JumpModule().has_value());
  actions_.back->setEnabled(!backSteps_.empty());
}
