#include "editor/ModuleGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "editor/ModuleDocument.h"
#include "platform/Cp1251.h"

// The table as Qt's views see it: RowCount rows of five text columns, told of each change as the
// table makes it; no rows while there is no table.
class ModuleGrid::Model : public QAbstractTableModel, public ModuleTable::Observer {
 public:
  explicit Model(QObject* parent) : QAbstractTableModel(parent) {}
  ~Model() override { StopObserving(); }

  void Observe(ModuleTable& table) {
    beginResetModel();
    StopObserving();
    table_ = &table;
    table_->AddObserver(this);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() || table_ == nullptr ? 0 : table_->RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : ModuleTable::kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const std::string& text = table_->Cell(index.column(), index.row());
    const std::size_t shown = shownLength_[static_cast<std::size_t>(index.column())];
    if (text.size() <= shown) return cp1251::ToUnicode(text);
    return cp1251::ToUnicode(std::string_view(text).substr(0, shown)) + QChar(0x2026);
  }

  // A cell shows no more of its text than its column's Width could hold: painting a long text
  // lays all of it out first, only to cut it at the column's edge.
  void SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ModuleTable::kColumns || table_ == nullptr) return;
    const auto shown = static_cast<std::size_t>(std::max(width, 0) / kNarrowestCharacter + 1);
    std::size_t& current = shownLength_[static_cast<std::size_t>(column)];
    if (shown == current) return;
    current = shown;
    const int rows = rowCount({});
    if (rows > 0) Q_EMIT dataChanged(index(0, column), index(rows - 1, column));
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

  // The narrowest a character of the grid's font is drawn, in pixels.
  static constexpr int kNarrowestCharacter = 2;

  ModuleTable* table_ = nullptr;
  bool growing_ = false;
  std::array<std::size_t, ModuleTable::kColumns> shownLength_ = [] {
    std::array<std::size_t, ModuleTable::kColumns> all{};
    all.fill(std::numeric_limits<std::size_t>::max());
    return all;
  }();
};

ModuleGrid::ModuleGrid(QWidget* parent) : QTableView(parent), model_(new Model(this)) {
  setModel(model_);
  connect(horizontalHeader(), &QHeaderView::sectionResized, model_,
          [this](int column, int, int width) { model_->SetColumnWidth(column, width); });
}

void ModuleGrid::ShowDocument(ModuleDocument& document) {
  document_ = &document;
  model_->Observe(document.Table());
}

ModuleTable& ModuleGrid::Table() const {
  return document_->Table();
}

const std::string& ModuleGrid::Cells(int column, std::int32_t row) const {
  static const std::string empty;
  return document_ == nullptr ? empty : Table().Cell(column, row);
}

std::int32_t ModuleGrid::RowCount() const {
  return model_->rowCount({});
}

std::vector<int> ModuleGrid::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& row : selectionModel()->selectedRows()) rows.push_back(row.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<int> ModuleGrid::SelectedRow() const {
  const QModelIndex current = currentIndex();
  if (current.isValid() && selectionModel()->isRowSelected(current.row())) return current.row();
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

void ModuleGrid::mouseMoveEvent(QMouseEvent* event) {
  QTableView::mouseMoveEvent(event);
  Q_EMIT PointerMoved(event->position().toPoint());
}

void ModuleGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  const QModelIndex cell = indexAt(event->position().toPoint());
  Q_EMIT DoubleClicked(cell.isValid() ? cell.row() : -1);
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
