#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ModuleTable.h"

// Rows of a module table as tab-separated text, the form spreadsheets write and read: one row a
// line, its cells between tabs, and a cell that holds a tab, a line break or a quote in double
// quotes, each quote inside doubled. Texts are cp1251.
namespace rows_text {

// The editor's own clipboard type: the rows exactly as the table holds them.
inline constexpr char kMimeType[] = "application/x-skaz-rows";

// For the editor's own type the cells stand as they are; for a spreadsheet a bar of a line's
// text, the module's line break, is a line break inside the cell.
enum class Form { kEditor, kSpreadsheet };

// Every row ends with a line break.
std::string Encode(const std::vector<ModuleTable::Row>& rows, Form form);

struct Decoded {
  std::vector<ModuleTable::Row> rows;
  // The number, from 1, of the first line with more cells than a row has; 0 when there is none,
  // and Rows then holds every line.
  std::int32_t tooWide = 0;
};

// The rows of Text, whose lines may end in CR LF, LF or CR and whose last line needs no ending. A
// line of fewer cells than a row has is completed with empty ones, as a spreadsheet leaves out the
// empty cells at a row's end; a line break inside a quoted cell is a LF.
Decoded Decode(std::string_view text);

}  // namespace rows_text
