/*
 * Keeps the written rows in a map and tells the observers before and after the changes they must
 * follow. Reading adds no row, while writing a cell does. The row count is separate: writing past
 * it does not raise it, and lowering it erases nothing.
 */
#include "engine/ModuleTable.h"

#include <algorithm>

const std::string& ModuleTable::Cell(int column, std::int32_t row) const {
  // Static, so that the reference returned stays valid after the call.
  static const std::string empty;
  const auto found = rows_.find(row);
  if (found == rows_.end() || column < 0 || column >= kColumns) return empty;
  return found->second[static_cast<std::size_t>(column)];
}

ModuleTable::Row ModuleTable::CellsOf(std::int32_t row) const {
  const auto found = rows_.find(row);
  return found == rows_.end() ? Row{} : found->second;
}

void ModuleTable::AddObserver(Observer* observer) {
  if (observer == nullptr) return;
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void ModuleTable::RemoveObserver(Observer* observer) {
  std::erase(observers_, observer);
}

// A copy, so that an observer told of a change may stop observing without spoiling the loop.
std::vector<ModuleTable::Observer*> ModuleTable::Observers() const {
  return observers_;
}

void ModuleTable::SetCell(int column, std::int32_t row, std::string text) {
  // Tested before rows_[row], which would create the row.
  if (column < 0 || column >= kColumns) return;
  rows_[row][static_cast<std::size_t>(column)] = std::move(text);
  for (Observer* observer : Observers()) observer->CellChanged(column, row);
}

void ModuleTable::SetRowCount(std::int32_t count) {
  const std::int32_t after = std::max<std::int32_t>(count, 1);
  // Compared after raising to 1, so asking for 0 rows of a one-row table tells nobody.
  if (after == rowCount_) return;
  for (Observer* observer : Observers()) observer->RowCountChanging(rowCount_, after);
  rowCount_ = after;
  for (Observer* observer : Observers()) observer->RowCountChanged();
}

void ModuleTable::Clear() {
  Assign({}, 1);
}

void ModuleTable::Assign(Rows rows, std::int32_t rowCount) {
  // Observers hear Clearing while the old rows are still in place, and Cleared when the new ones
  // are.
  for (Observer* observer : Observers()) observer->Clearing();
  rows_ = std::move(rows);
  rowCount_ = std::max<std::int32_t>(rowCount, 1);
  for (Observer* observer : Observers()) observer->Cleared();
}

ModuleTable& SharedModuleTable() {
  static ModuleTable table;
  return table;
}
