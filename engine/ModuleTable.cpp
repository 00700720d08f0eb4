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
}

void ModuleTable::SetRowCount(std::int32_t count) {
  rowCount_ = std::max<std::int32_t>(count, 1);
}

void ModuleTable::Clear() {
  rows_.clear();
  rowCount_ = 1;
}
