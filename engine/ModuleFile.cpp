// The module file: an INI file whose numbered sections are the adventure's lines, loaded into the
// module table.
#include "engine/ModuleFile.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace module_file {
namespace {

const char* const kLineKeys[ModuleTable::kColumns] = {"Line", "Face", "Text", "Go", "Res"};

}  // namespace

// The rows are handed over at once, so that a view of the table takes the new lines in one step
// rather than a cell at a time.
void ReadLines(const profile::ProfileReader& module, std::int32_t lastLine, ModuleTable& table) {
  ModuleTable::Rows rows;
  for (std::int32_t k = 1; k <= lastLine; ++k) {
    const std::string section = IntToText(k);
    std::string line = module.ReadString(section, "Line", "");
    if (line.empty()) continue;
    ModuleTable::Row& row = rows[k - 1];
    row[ModuleTable::kLine] = std::move(line);
    for (int column = ModuleTable::kLine + 1; column < ModuleTable::kColumns; ++column) {
      row[static_cast<std::size_t>(column)] = module.ReadString(section, kLineKeys[column], "");
    }
  }
  const auto count = static_cast<std::int32_t>(rows.size());
  table.Assign(std::move(rows), count);
}

void WriteLines(const ModuleTable& table, profile::ProfileWriter& module) {
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    const std::string section = IntToText(row + 1);
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      module.WriteString(section, kLineKeys[column], table.Cell(column, row));
    }
  }
}

// A number too long for the line numbers' type is no line the game could jump to; it is left out.
Beyond LinesBeyond(const profile::ProfileReader& module, std::int32_t lastLine) {
  Beyond beyond;
  for (const std::string& section : module.SectionNames()) {
    if (section.empty() || section.size() > 9 || !IsAllDigits(section)) continue;
    const std::int32_t number = TextToInt(section);
    if (number <= lastLine || module.ReadString(section, "Line", "").empty()) continue;
    if (beyond.first == 0 || number < beyond.first) beyond.first = number;
    beyond.last = std::max(beyond.last, number);
  }
  return beyond;
}

bool HasLines(const ModuleTable& table) {
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      if (!table.Cell(column, row).empty()) return true;
    }
  }
  return false;
}

}  // namespace module_file

std::filesystem::path Game::ModulePath(const std::string& name) const {
  return paths::GamePath("\\modules\\" + Language + "\\" + name + ".mdl");
}

void Game::ShowDefaultPortrait() {
  view_.ShowPortrait(paths::GamePath("\\images\\races\\darkelf\\female\\1.jpg"));
}

void Game::LoadModule(const std::string& name) {
  const profile::ProfileReader module = profile::ProfileReader::FromFile(ModulePath(name));
  NewTable();

  const std::string image = module.ReadString("Main", "Image", "");
  const std::filesystem::path portrait = paths::GamePath("\\images\\npc\\" + image);
  if (!image.empty() && IsReadableFile(portrait)) {
    view_.ShowPortrait(portrait);
  } else {
    ShowDefaultPortrait();
  }

  module_file::ReadLines(module, module_file::kPlayerLines, table_);
  StartModule();
}
