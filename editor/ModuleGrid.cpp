#include "editor/ModuleGrid.h"

#include <algorithm>

#include "platform/Cp1251.h"

// The table as Qt's views see it: RowCount rows of five text columns.
class ModuleGrid::Model : public QAbstractTableModel {
 public:
  Model(const ModuleTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : table_.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : ModuleTable::kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return cp1251::ToUnicode(table_.Cell(index.column(), index.row()));
  }

  void CellChanged(int column, std::int32_t row) {
    if (row < 0 || row >= table_.RowCount()) return;
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell);
  }
  // Changes the row count of Table to Count, telling the views which rows came or went.
  void Resize(ModuleTable& table, std::int32_t count) {
    const std::int32_t before = table.RowCount();
    const std::int32_t after = std::max<std::int32_t>(count, 1);
    if (after > before) {
      beginInsertRows({}, before, after - 1);
      table.SetRowCount(after);
      endInsertRows();
    } else if (after < before) {
      beginRemoveRows({}, after, before - 1);
      table.SetRowCount(after);
      endRemoveRows();
    }
  }
  void Clear(ModuleTable& table) {
    beginResetModel();
    table.Clear();
    endResetModel();
  }

 private:
  const ModuleTable& table_;
};

ModuleGrid::ModuleGrid(QWidget* parent) : QTableView(parent), model_(new Model(table_, this)) {
  setModel(model_);
}

void ModuleGrid::SetCell(int column, std::int32_t row, std::string text) {
  table_.SetCell(column, row, std::move(text));
  model_->CellChanged(column, row);
}

void ModuleGrid::SetRowCount(std::int32_t count) {
  model_->Resize(table_, count);
}

void ModuleGrid::Clear() {
  model_->Clear(table_);
}
