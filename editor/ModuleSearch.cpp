#include "editor/ModuleSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <system_error>

#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"
#include "texts/verdax.h"

namespace module_search {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 4> kSearched = {ModuleTable::kFace, ModuleTable::kText, ModuleTable::kGo,
                                          ModuleTable::kRes};
constexpr std::size_t kAroundWidth = 60;
constexpr std::string_view kOutOfTheFolder =
    "ссылка ведёт за папку игры, и игра этот модуль не читает"_cp;

// The places of Pattern in the searched cells of one row.
void AddPlaces(std::vector<Place>& places, const ModuleTable::Row& cells, std::int32_t row,
               const std::string& pattern, text_search::Options options, const std::string& file,
               const std::string& module) {
  for (const int column : kSearched) {
    const std::string& cell = cells[static_cast<std::size_t>(column)];
    for (const std::size_t at : text_search::Find(cell, pattern, options)) {
      places.push_back(
          {file, module, row, text_search::Around(cell, at, pattern.size(), kAroundWidth)});
    }
  }
}

void AddPlaces(std::vector<Place>& places, const ModuleTable& table, const std::string& pattern,
               text_search::Options options, const std::string& file, const std::string& module) {
  for (const auto& [row, cells] : table.WrittenRows()) {
    if (row < table.RowCount()) AddPlaces(places, cells, row, pattern, options, file, module);
  }
}

}  // namespace

std::vector<Place> InTable(const ModuleTable& table, const std::string& pattern,
                           text_search::Options options, const fs::path& file,
                           const std::string& module) {
  std::vector<Place> places;
  AddPlaces(places, table, pattern, options, file.native(), module);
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
      const std::vector<std::size_t> places = text_search::Find(cell, pattern, options);
      if (places.empty()) continue;
      count += static_cast<int>(places.size());
      auto [at, fresh] = rows.try_emplace(row, table.CellsOf(row));
      at->second[static_cast<std::size_t>(column)] =
          text_search::ReplaceAt(cell, places, pattern.size(), replacement, options);
    }
  }
  return rows;
}

std::string ScriptName(const GameFolder& game, const fs::path& file) {
  return module_list::NameOf(game, file, settings::Language(game));
}

ModuleTable ReadModule(const fs::path& file) {
  ModuleTable table;
  module_file::ReadEditorLines(profile::ProfileReader::FromFile(file), table);
  return table;
}

FileFound InFile(const fs::path& file, const std::string& pattern, text_search::Options options,
                 const std::string& module, std::vector<Place>& places) {
  FileFound found{file, module, files::StatusOf(file), 0};
  if (!files::IsReadable(file)) return found;
  files::Snapshot read = files::ReadSnapshot(file);
  found.status = files::StatusPart(read.identity);
  // A whole word in a value is a place in the bytes too, whatever stands beside the value.
  const text_search::Options anywhere{options.caseSensitive, false};
  if (!text_search::Contains(read.bytes, pattern, anywhere)) return found;
  ModuleTable table;
  module_file::ReadEditorLines(profile::ProfileReader::FromBytes(read.bytes), table);
  const std::size_t before = places.size();
  AddPlaces(places, table, pattern, options, file.native(), module);
  found.places = places.size() - before;
  return found;
}

Found InModules(const std::vector<module_list::Module>& modules, const std::string& pattern,
                text_search::Options options, std::vector<Place>& places, Found earlier) {
  std::map<fs::path, const FileFound*> known;
  if (earlier.pattern == pattern && earlier.options == options) {
    for (const FileFound& file : earlier.files) known.emplace(file.file, &file);
  }
  Found found{pattern, options, {}};
  found.files.reserve(modules.size());
  for (const module_list::Module& module : modules) {
    const auto at = known.find(module.file);
    if (at != known.end() && at->second->status.exists &&
        files::StatusOf(module.file) == at->second->status) {
      found.files.push_back(*at->second);
      continue;
    }
    found.files.push_back(InFile(module.file, pattern, options, module.name, places));
  }
  return found;
}

// One reading of the file, for the replacing, for the save, which knows so what the replacing was
// done in, and for the undo, which puts back what the replace started from; and one parse of it,
// for the lines searched and for the writer.
std::optional<Replacement> ReplaceInFile(const GameFolder& game, const fs::path& file,
                                         const std::string& pattern, const std::string& replacement,
                                         text_search::Options options, const std::string& module,
                                         save_file::FolderSyncs* later) {
  if (!game.Contains(file)) throw Error(save_file::WriteFailure(file, kOutOfTheFolder));
  if (!files::IsReadable(file)) return std::nullopt;
  files::Snapshot read = files::ReadSnapshot(file);
  profile::ProfileReader lines = profile::ProfileReader::FromBytes(read.bytes);
  ModuleTable table;
  module_file::ReadEditorLines(lines, table);
  int count = 0;
  const ModuleTable::Rows rows = Replaced(table, pattern, replacement, options, count);
  if (count == 0) return std::nullopt;
  profile::ProfileWriter writer(file, std::move(lines));
  std::vector<Place> left;
  for (const auto& [row, cells] : rows) {
    for (const int column : kSearched) {
      const std::string& cell = cells[static_cast<std::size_t>(column)];
      if (cell != table.Cell(column, row)) {
        writer.WriteString(IntToText(row + 1), module_file::LineKey(column), cell);
      }
    }
    AddPlaces(left, cells, row, pattern, options, file.native(), module);
  }
  const std::optional<files::Identity> after = writer.Save(read.identity, later);
  return Replacement{{file, std::move(read.bytes), after.value_or(files::Identity{})},
                     std::move(left)};
}

bool TakeBack(const Written& written, save_file::FolderSyncs* later) {
  try {
    save_file::Replace(written.file, written.before, written.after, later);
  } catch (const save_file::ChangedElsewhere&) {
    return false;
  }
  return true;
}

}  // namespace module_search
