#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ModuleTable.h"

// Rows of a module table as plain text, the form a spreadsheet or a text editor takes and gives
// back: one row a line, its five cells separated by tabs, and a tab, a line break or a backslash
// inside a cell written as \t, \n and \\. Texts are cp1251.
namespace rows_text {

// Every row ends with a line break.
std::string Encode(const std::vector<ModuleTable::Row>& rows);

// The rows of Text, whose lines may end in CR LF and whose last line needs no ending; none when
// Text holds no row or a line that is not five cells, or an escape other than the three.
std::optional<std::vector<ModuleTable::Row>> Decode(std::string_view text);

}  // namespace rows_text
