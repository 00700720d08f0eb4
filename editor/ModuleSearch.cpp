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

// What a search looks for, and where what it finds is listed.
struct Search {
  const std::string& pattern;
  text_search::Options options;
};

// The places of Pattern in the searched cells of one row; the cells are a table's texts or the
// views of a file's.
template <typename Cells>
void AddRowPlaces(std::vector<Place>& places, const Cells& cells, std::int32_t row,
                  const Search& search, const std::string& file, const std::string& module) {
  for (const int column : kSearched) {
    const std::string_view cell = cells[static_cast<std::size_t>(column)];
    for (const std::size_t at : text_search::Find(cell, search.pattern, search.options)) {
      places.push_back(
          {file, module, row, text_search::Around(cell, at, search.pattern.size(), kAroundWidth)});
    }
  }
}

// Visit(row, cells) for each row shown, of the first Count, that holds text: only rows ever
// written, or read from a file, can.
template <typename Rows, typename Visit>
void ForEachRowWithText(const Rows& rows, std::int32_t count, Visit visit) {
  for (const auto& [row, cells] : rows) {
    if (row >= count) return;
    visit(row, cells);
  }
}

template <typename Rows>
void AddPlaces(std::vector<Place>& places, const Rows& rows, std::int32_t count,
               const Search& search, const std::string& file, const std::string& module) {
  ForEachRowWithText(rows, count, [&](std::int32_t row, const auto& cells) {
    AddRowPlaces(places, cells, row, search, file, module);
  });
}

template <typename Cells>
ModuleTable::Row Copied(const Cells& cells) {
  ModuleTable::Row row;
  for (std::size_t column = 0; column < row.size(); ++column) row[column] = cells[column];
  return row;
}

// The rows Pattern stands in, each with every place replaced; Count is told the number of places.
template <typename Rows>
ModuleTable::Rows Replaced(const Rows& rows, std::int32_t count, const Search& search,
                           const std::string& replacement, int& places) {
  ModuleTable::Rows replaced;
  places = 0;
  ForEachRowWithText(rows, count, [&](std::int32_t row, const auto& cells) {
    for (const int column : kSearched) {
      const std::string_view cell = cells[static_cast<std::size_t>(column)];
      const std::vector<std::size_t> found =
          text_search::Find(cell, search.pattern, search.options);
      if (found.empty()) continue;
      places += static_cast<int>(found.size());
      auto at = replaced.find(row);
      if (at == replaced.end()) at = replaced.emplace(row, Copied(cells)).first;
      at->second[static_cast<std::size_t>(column)] =
          text_search::ReplaceAt(cell, found, search.pattern.size(), replacement, search.options);
    }
  });
  return replaced;
}

}  // namespace

std::vector<Place> InTable(const ModuleTable& table, const std::string& pattern,
                           text_search::Options options, const fs::path& file,
                           const std::string& module) {
  std::vector<Place> places;
  AddPlaces(places, table.WrittenRows(), table.RowCount(), {pattern, options}, file.native(),
            module);
  return places;
}

ModuleTable::Rows Replaced(const ModuleTable& table, const std::string& pattern,
                           const std::string& replacement, text_search::Options options,
                           int& count) {
  return Replaced(table.WrittenRows(), table.RowCount(), {pattern, options}, replacement, count);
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
  const profile::ProfileReader reader = profile::ProfileReader::FromBytes(read.bytes);
  const module_file::LineViews lines = module_file::ViewEditorLines(reader);
  const std::size_t before = places.size();
  AddPlaces(places, lines.rows, lines.Count(), {pattern, options}, file.native(), module);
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
  profile::ProfileReader reader = profile::ProfileReader::FromBytes(read.bytes);
  const module_file::LineViews lines = module_file::ViewEditorLines(reader);
  const Search search{pattern, options};
  int count = 0;
  const ModuleTable::Rows rows = Replaced(lines.rows, lines.Count(), search, replacement, count);
  if (count == 0) return std::nullopt;
  std::vector<Place> left;
  // The lines' views stay valid in the writer, which keeps the reader's bytes.
  profile::ProfileWriter writer(file, std::move(reader));
  auto line = lines.rows.begin();
  for (const auto& [row, cells] : rows) {
    while (line->first != row) ++line;
    for (const int column : kSearched) {
      const std::string& cell = cells[static_cast<std::size_t>(column)];
      if (cell != line->second[static_cast<std::size_t>(column)]) {
        writer.WriteString(IntToText(row + 1), module_file::LineKey(column), cell);
      }
    }
    AddRowPlaces(left, cells, row, search, file.native(), module);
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
