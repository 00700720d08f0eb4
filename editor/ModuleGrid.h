#pragma once

#include <QTableView>
#include <optional>
#include <string>
#include <vector>

#include "engine/ModuleTable.h"

class ModuleDocument;

// The editor's string grid: a view of a module document's table that shows its first RowCount
// rows. The table lives apart from the grid, so the game reads and writes its lines whether or
// not the editor is on screen, and the grid follows every change.
class ModuleGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(int RowCount READ RowCount)

 public:
  explicit ModuleGrid(QWidget* parent = nullptr);

  // The document shown; until one is given the grid shows no rows.
  void ShowDocument(ModuleDocument& document);
  ModuleTable& Table() const;

  const std::string& Cells(int column, std::int32_t row) const;
  std::int32_t RowCount() const;

  // The rows selected, in ascending order.
  std::vector<int> SelectedRows() const;
  // The row Enter and Edit act on: the current row when it is selected, else the first selected
  // one; none when no row is selected.
  std::optional<int> SelectedRow() const;

 Q_SIGNALS:
  // The pointer moved to Position of the grid's viewport.
  void PointerMoved(QPoint position);
  // A double click anywhere in the grid: the row under the pointer, -1 below the last row.
  void DoubleClicked(int row);
  // A key that types a character, by its character code: 13 for Enter.
  void KeyPressed(int code);

 protected:
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Model;
  ModuleDocument* document_ = nullptr;
  Model* model_;
};
