#include "editor/ModuleGrid.h"

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/Cp1251.h"

// The table as Qt's views see it: RowCount rows of five text columns, told of each change as the
// table makes it.
class ModuleGrid::Model : public QAbstractTableModel, public ModuleTable::Observer {
 public:
  Model(ModuleTable& table, QObject* parent) : QAbstractTableModel(parent) { Observe(table); }
  ~Model() override { StopObserving(); }

  void Observe(ModuleTable& table) {
    beginResetModel();
    StopObserving();
    table_ = &table;
    table_->AddObserver(this);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : table_->RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : ModuleTable::kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return cp1251::ToUnicode(table_->Cell(index.column(), index.row()));
  }

  void CellChanged(int column, std::int32_t row) override {
    if (row < 0 || row >= table_->RowCount()) return;
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell);
  }
  void RowCountChanging(std::int32_t before, std::int32_t after) override {
    growing_ = after > before;
    if (growing_) {
      beginInsertRows({}, before, after - 1);
    } else {
      beginRemoveRows({}, after, before - 1);
    }
  }
  void RowCountChanged() override {
    if (growing_) {
      endInsertRows();
    } else {
      endRemoveRows();
    }
  }
  void Clearing() override { beginResetModel(); }
  void Cleared() override { endResetModel(); }

 private:
  void StopObserving() {
    if (table_ != nullptr) table_->RemoveObserver(this);
  }

  ModuleTable* table_ = nullptr;
  bool growing_ = false;
};

ModuleGrid::ModuleGrid(QWidget* parent)
    : QTableView(parent), table_(&SharedModuleTable()), model_(new Model(*table_, this)) {
  setModel(model_);
}

void ModuleGrid::ShowTable(ModuleTable& table) {
  table_ = &table;
  model_->Observe(table);
}

void ModuleGrid::mouseMoveEvent(QMouseEvent* event) {
  QTableView::mouseMoveEvent(event);
  Q_EMIT PointerMoved(event->position().toPoint());
}

void ModuleGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  Q_EMIT DoubleClicked();
}

// Enter and Return both type a carriage return; the grid's own keys still move the selection.
void ModuleGrid::keyPressEvent(QKeyEvent* event) {
  QTableView::keyPressEvent(event);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Q_EMIT KeyPressed('\r');
  } else if (!event->text().isEmpty()) {
    Q_EMIT KeyPressed(event->text().front().unicode());
  }
}
