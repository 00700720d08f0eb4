#include "editor/ModuleGrid.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "editor/ModuleDocument.h"
#include "platform/Cp1251.h"

// The table as Qt's views see it: RowCount rows of five text columns, told of each change as the
// table makes it; no rows while there is no table.
class ModuleGrid::Model : public QAbstractTableModel, public ModuleTable::Observer {
 public:
  explicit Model(QObject* parent) : QAbstractTableModel(parent) {}
  // The table must still exist here, since leaving it calls into it.
  ~Model() override { StopObserving(); }

  void Observe(ModuleTable& table) {
    beginResetModel();
    // Must come before table_ is reassigned: it takes the model off the table that table_ points
    // to, which is still the old one.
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
    const std::size_t shown = ShownLength(text, widths_[static_cast<std::size_t>(index.column())]);
    if (text.size() <= shown) return cp1251::ToUnicode(text);
    return cp1251::ToUnicode(std::string_view(text).substr(0, shown)) + QChar(0x2026);
  }

  // A cell shows its text as far as its column's Width holds it on one line, and the word that runs
  // past the edge: painting a long text lays all of it out first, only to cut it there.
  void SetColumnWidth(int column, int width) {
    if (column < 0 || column >= kColumns) return;
    int& current = widths_[static_cast<std::size_t>(column)];
    if (width == current) return;
    current = width;
    const int rows = rowCount({});
    if (rows > 0) Q_EMIT dataChanged(index(0, column), index(rows - 1, column));
  }

  // The font the texts are drawn in, whose letters' widths tell how much of a text a cell shows.
  void SetFont(const QFont& font) {
    metrics_.emplace(font);
    advances_.fill(-1);
    const int rows = rowCount({});
    if (rows > 0) Q_EMIT dataChanged(index(0, 0), index(rows - 1, kColumns - 1));
  }

  void CellChanged(int column, std::int32_t row) override {
    // A change beyond the row count has no index in the views, so it is not passed on.
    if (row < 0 || row >= table_->RowCount()) return;
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell);
  }
  void RowCountChanging(std::int32_t before, std::int32_t after) override {
    // Kept for RowCountChanged, which is not told the direction. Going from 3 rows to 5 inserts
    // rows 3 to 4, and going back removes the same two.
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

  static constexpr int kColumns = ModuleTable::kColumns;

  // Bytes of Text up to the first space past the Width, in the letters' own widths, or past three
  // widths without a space: the cell's line breaks before that, at the same place as in the whole
  // text, since the word it breaks at is there whole, or longer than the line either way. The
  // widths are taken a tenth wider, as kerning draws letters closer than their widths add up to.
  std::size_t ShownLength(const std::string& text, int width) const {
    if (width < 0 || !metrics_) return text.size();
    const double line = kKerning * width + kSlack;
    double run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if ((run > line && byte == ' ') || run > 3 * line) return i + 1;
      run += Advance(byte);
    }
    return text.size();
  }

  double Advance(unsigned char byte) const {
    double& advance = advances_[byte];
    if (advance < 0) {
      advance =
          metrics_->horizontalAdvance(cp1251::ToUnicode(std::string(1, static_cast<char>(byte))));
    }
    return advance;
  }

  static constexpr double kKerning = 1.1;
  // Pixels beyond the column's width, for a letter or two drawn wider.
  static constexpr double kSlack = 16;

  ModuleTable* table_ = nullptr;
  bool growing_ = false;
  // -1 until the grid says: the text is shown whole.
  std::array<int, kColumns> widths_ = [] {
    std::array<int, kColumns> all{};
    all.fill(-1);
    return all;
  }();
  std::optional<QFontMetricsF> metrics_;
  // Each letter's width in the font, measured when first needed; -1 before.
  mutable std::array<double, 256> advances_ = [] {
    std::array<double, 256> all{};
    all.fill(-1);
    return all;
  }();
};

ModuleGrid::ModuleGrid(QWidget* parent) : QTableView(parent), model_(new Model(this)) {
  // The window's header control stands above the grid, which shows no headers of its own; hidden
  // before the model comes, they are never measured.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setModel(model_);
  model_->SetFont(font());
  connect(horizontalHeader(), &QHeaderView::sectionResized, model_,
          [this](int column, int, int width) { model_->SetColumnWidth(column, width); });
}

void ModuleGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) model_->SetFont(font());
}

void ModuleGrid::ShowDocument(ModuleDocument& document) {
  document_ = &document;
  model_->Observe(document.Table());
}

ModuleTable& ModuleGrid::Table() const {
  return document_->Table();
}

const std::string& ModuleGrid::Cells(int column, std::int32_t row) const {
  // Static, so that the reference returned stays valid after the call.
  static const std::string empty;
  return document_ == nullptr ? empty : Table().Cell(column, row);
}

std::int32_t ModuleGrid::RowCount() const {
  return model_->rowCount({});
}

std::vector<int> ModuleGrid::SelectedRows() const {
  std::vector<int> rows;
  // Qt gives only rows selected across all columns, and in no promised order, hence the sort.
  for (const QModelIndex& row : selectionModel()->selectedRows()) rows.push_back(row.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<int> ModuleGrid::SelectedRow() const {
  const QModelIndex current = currentIndex();
  // The current cell can lie outside the selection, for example after a Ctrl+click that deselects
  // its row.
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
    // Arrows and other keys without text announce nothing.
    Q_EMIT KeyPressed(event->text().front().unicode());
  }
}
