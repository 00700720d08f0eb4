#include "engine/ModuleTable.h"

#include <algorithm>

const std::string& ModuleTable::Cell(int column, std::int32_t row) const {
  static const std::string empty;
  const auto found = rows_.find(row);
  if (found == rows_.end() || column < 0 || column >= kColumns) return empty;
  return found->second[static_cast<std::size_t>(column)];
}

void ModuleTable::SetCell(int column, std::int32_t row, std::string text) {
  if (column < 0 || column >= kColumns) return;
  rows_[row][static_cast<std::size_t>(column)] = std::move(text);
  if (observer_ != nullptr) observer_->CellChanged(column, row);
}

void ModuleTable::SetRowCount(std::int32_t count) {
  const std::int32_t after = std::max<std::int32_t>(count, 1);
  if (after == rowCount_) return;
  if (observer_ != nullptr) observer_->RowCountChanging(rowCount_, after);
  rowCount_ = after;
  if (observer_ != nullptr) observer_->RowCountChanged();
}

void ModuleTable::Clear() {
  if (observer_ != nullptr) observer_->Clearing();
  rows_.clear();
  rowCount_ = 1;
  if (observer_ != nullptr) observer_->Cleared();
}

ModuleTable& SharedModuleTable() {
  static ModuleTable table;
  return table;
}
