#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <string>

#include "engine/ModuleTable.h"

// The editor's string grid: it holds the module table and shows its first RowCount rows. The game
// reads and writes its lines through it as well, whether or not the editor is on screen.
class ModuleGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(int RowCount READ RowCount)

 public:
  explicit ModuleGrid(QWidget* parent = nullptr);

  const std::string& Cells(int column, std::int32_t row) const { return table_.Cell(column, row); }
  void SetCell(int column, std::int32_t row, std::string text);
  std::int32_t RowCount() const { return table_.RowCount(); }
  void SetRowCount(std::int32_t count);
  void Clear();

 private:
  class Model;
  ModuleTable table_;
  Model* model_;
};
