#include "editor/ModuleSearch.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace module_search {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 4> kSearched = {ModuleTable::kFace, ModuleTable::kText, ModuleTable::kGo,
                                          ModuleTable::kRes};
constexpr std::size_t kAroundWidth = 60;

}  // namespace

std::vector<Place> InTable(const ModuleTable& table, const std::string& pattern,
                           text_search::Options options, const fs::path& file,
                           const std::string& module) {
  std::vector<Place> places;
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    for (const int column : kSearched) {
      const std::string& cell = table.Cell(column, row);
      for (const std::size_t at : text_search::Find(cell, pattern, options)) {
        places.push_back(
            {file, module, row, text_search::Around(cell, at, pattern.size(), kAroundWidth)});
      }
    }
  }
  return places;
}

ModuleTable::Rows Replaced(const ModuleTable& table, const std::string& pattern,
                           const std::string& replacement, text_search::Options options,
                           int& count) {
  ModuleTable::Rows rows;
  count = 0;
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    for (const int column : kSearched) {
      const std::string& cell = table.Cell(column, row);
      const auto places = static_cast<int>(text_search::Find(cell, pattern, options).size());
      if (places == 0) continue;
      count += places;
      auto [at, fresh] = rows.try_emplace(row, table.CellsOf(row));
      at->second[static_cast<std::size_t>(column)] =
          text_search::Replace(cell, pattern, replacement, options);
    }
  }
  return rows;
}

std::string ScriptName(const GameFolder& game, const fs::path& file) {
  return module_list::NameOf(game, file, settings::Language(game));
}

ModuleTable ReadModule(const fs::path& file) {
  ModuleTable table;
  module_file::ReadLines(profile::ProfileReader::FromFile(file), module_file::kEditorLines, table);
  return table;
}

std::vector<Place> InFile(const fs::path& file, const std::string& pattern,
                          text_search::Options options, const std::string& module) {
  if (!files::IsReadable(file)) return {};
  const std::string bytes = files::ReadAll(file);
  // A whole word in a value is a place in the bytes too, whatever stands beside the value.
  const text_search::Options anywhere{options.caseSensitive, false};
  if (!text_search::Contains(bytes, pattern, anywhere)) return {};
  ModuleTable table;
  module_file::ReadLines(profile::ProfileReader::FromBytes(bytes), module_file::kEditorLines,
                         table);
  return InTable(table, pattern, options, file, module);
}

// One reading of the file, for the replacing and for the save, so that the save knows what the
// replacing was done in.
void ReplaceInFile(const fs::path& file, const std::string& pattern, const std::string& replacement,
                   text_search::Options options) {
  if (!files::IsReadable(file)) return;
  const files::Snapshot read = files::ReadSnapshot(file);
  ModuleTable table;
  module_file::ReadLines(profile::ProfileReader::FromBytes(read.bytes), module_file::kEditorLines,
                         table);
  int count = 0;
  const ModuleTable::Rows rows = Replaced(table, pattern, replacement, options, count);
  if (count == 0) return;
  profile::ProfileWriter module(file, read.bytes);
  for (const auto& [row, cells] : rows) {
    for (const int column : kSearched) {
      const std::string& cell = cells[static_cast<std::size_t>(column)];
      if (cell != table.Cell(column, row)) {
        module.WriteString(IntToText(row + 1), module_file::LineKey(column), cell);
      }
    }
  }
  module.Save(read.identity);
}

}  // namespace module_search
