/*
 * Converts table rows to tab-separated text and back. Encode escapes each cell so that raw tabs
 * and line breaks in its output are separators only, which lets Decode split at line breaks first
 * and leave tabs and escapes to DecodeLine. Decoding is all or nothing: one bad line gives no
 * rows.
 */
#include "editor/RowsText.h"

namespace rows_text {
namespace {

void AppendEscaped(std::string& text, const std::string& cell) {
  for (const char c : cell) {
    switch (c) {
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        text += c;
        break;
    }
  }
}

// The cells of one line, or none when it is not a row.
std::optional<ModuleTable::Row> DecodeLine(std::string_view line) {
  ModuleTable::Row row;
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      // A tab after the last cell would open one too many; refusing it here also keeps column a
      // valid index.
      if (++column == row.size()) return std::nullopt;
      continue;
    }
    if (c != '\\') {
      row[column] += c;
      continue;
    }
    // Steps onto the character after the backslash; a line ending in a lone backslash is refused.
    if (++i == line.size()) return std::nullopt;
    switch (line[i]) {
      case 't':
        row[column] += '\t';
        break;
      case 'n':
        row[column] += '\n';
        break;
      case '\\':
        row[column] += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  // Too few cells. An empty line ends here too, while a row of five empty cells is four tabs and
  // passes.
  if (column + 1 != row.size()) return std::nullopt;
  return row;
}

}  // namespace

std::string Encode(const std::vector<ModuleTable::Row>& rows) {
  std::string text;
  for (const ModuleTable::Row& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column > 0) text += '\t';
      AppendEscaped(text, row[column]);
    }
    text += '\n';
  }
  return text;
}

std::optional<std::vector<ModuleTable::Row>> Decode(std::string_view text) {
  std::vector<ModuleTable::Row> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::optional<ModuleTable::Row> row = DecodeLine(line);
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  if (rows.empty()) return std::nullopt;
  return rows;
}

}  // namespace rows_text
