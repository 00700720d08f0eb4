#pragma once

#include <QTableView>
#include <string>

#include "engine/ModuleTable.h"

// The editor's string grid: a view of a module table that shows its first RowCount rows. The
// table lives apart from the grid, so the game reads and writes its lines whether or not the
// editor is on screen, and the grid follows every change.
class ModuleGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(int RowCount READ RowCount)

 public:
  explicit ModuleGrid(QWidget* parent = nullptr);

  // The table shown; the program's shared table until another is given.
  ModuleTable& Table() const { return *table_; }
  void ShowTable(ModuleTable& table);

  const std::string& Cells(int column, std::int32_t row) const { return table_->Cell(column, row); }
  std::int32_t RowCount() const { return table_->RowCount(); }

 Q_SIGNALS:
  // The pointer moved to Position of the grid's viewport.
  void PointerMoved(QPoint position);
  // A double click anywhere in the grid, on a cell or not.
  void DoubleClicked();
  // A key that types a character, by its character code: 13 for Enter.
  void KeyPressed(int code);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Model;
  ModuleTable* table_;
  Model* model_;
};
