/*
 * Writes table rows as tab-separated text and reads such text back. Encode() sends each cell
 * through AppendCell(), which quotes where needed; Decode() drives a CellReader, whose position
 * at_ moves over cells, tabs and line ends in turn.
 */
#include "editor/RowsText.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace rows_text {
namespace {

void AppendCell(std::string& text, std::string_view cell) {
  // Only a cell holding a separator or a quote is quoted: a"b becomes "a""b".
  if (cell.find_first_of("\t\r\n\"") == std::string_view::npos) {
    text += cell;
    return;
  }
  text += '"';
  for (const char c : cell) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

// The cells of the text one after another, as a spreadsheet reads them.
class CellReader {
 public:
  explicit CellReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  bool AtTab() const { return !AtEnd() && text_[at_] == '\t'; }
  void SkipTab() { ++at_; }
  void SkipLineEnd() {
    if (AtEnd()) return;
    // CR LF is one line end; taken as two, it would add an empty row.
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
  }

  // A cell in quotes is read so only when its closing quote ends the cell; a cell that merely
  // begins with a quote, as text written elsewhere may, is taken as it stands.
  std::string Cell() {
    if (!AtEnd() && text_[at_] == '"') {
      if (std::optional<std::string> quoted = Quoted()) return std::move(*quoted);
    }
    // At the end of the text find_first_of gives npos, which min turns into the text's size.
    const std::size_t end = std::min(text_.find_first_of("\t\r\n", at_), text_.size());
    std::string cell(text_.substr(at_, end - at_));
    at_ = end;
    return cell;
  }

 private:
  bool EndsCell(std::size_t at) const {
    return at == text_.size() || text_[at] == '\t' || text_[at] == '\r' || text_[at] == '\n';
  }

  // Moves at_ only on success, so that after a refusal Cell() can read the same characters again
  // as plain text.
  std::optional<std::string> Quoted() {
    std::string cell;
    for (std::size_t i = at_ + 1; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '"') {
        if (i + 1 < text_.size() && text_[i + 1] == '"') {
          cell += '"';
          ++i;
          continue;
        }
        // In "a"b the second quote is followed by b, so the cell is not a quoted one and keeps its
        // quotes.
        if (!EndsCell(i + 1)) return std::nullopt;
        at_ = i + 1;
        return cell;
      }
      if (c == '\r') {
        if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
        cell += '\n';
        continue;
      }
      cell += c;
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::string Encode(const std::vector<ModuleTable::Row>& rows, Form form) {
  std::string text;
  for (const ModuleTable::Row& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column > 0) text += '\t';
      std::string cell = row[column];
      if (form == Form::kSpreadsheet && column == ModuleTable::kText) {
        // Done before AppendCell(), which then sees the line break and quotes the cell.
        std::replace(cell.begin(), cell.end(), '|', '\n');
      }
      AppendCell(text, cell);
    }
    text += '\n';
  }
  return text;
}

Decoded Decode(std::string_view text) {
  Decoded decoded;
  CellReader reader(text);
  for (std::int32_t line = 1; !reader.AtEnd(); ++line) {
    ModuleTable::Row row;
    std::size_t cells = 0;
    for (;;) {
      std::string cell = reader.Cell();
      // Cells past the row's width are counted but not stored; the count alone decides the refusal
      // below.
      if (cells < row.size()) row[cells] = std::move(cell);
      ++cells;
      if (!reader.AtTab()) break;
      reader.SkipTab();
    }
    // One line too wide drops the rows already read. The number counts rows, so line breaks inside
    // quoted cells do not raise it.
    if (cells > row.size()) return {{}, line};
    reader.SkipLineEnd();
    decoded.rows.push_back(std::move(row));
  }
  return decoded;
}

}  // namespace rows_text
