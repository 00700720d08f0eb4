#pragma once

#include <vector>

#include "editor/RowsText.h"
#include "engine/ModuleTable.h"

// Rows on the system clipboard, in two languages at once: the editor's own type, exact, for
// another editor, and tab-separated text for a spreadsheet or a text editor.
namespace rows_clipboard {

void Put(const std::vector<ModuleTable::Row>& rows);

// The rows on the clipboard, in the editor's own type where it is there, else read from its text.
rows_text::Decoded Take();

}  // namespace rows_clipboard
