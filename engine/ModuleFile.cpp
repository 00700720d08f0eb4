// The module file: an INI file whose numbered sections are the adventure's lines, loaded into the
// module table.
#include "engine/ModuleFile.h"

#include <algorithm>
#include <system_error>

#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace module_file {
namespace {

// Indexed by ModuleTable's Column, so the order must match that enum: kLine, 0, is "Line" and
// kRes, 4, is "Res". WriteLines writes the keys in this order too.
const char* const kLineKeys[ModuleTable::kColumns] = {"Line", "Face", "Text", "Go", "Res"};
constexpr std::string_view kImageKey = "Image";

bool HasText(const ModuleTable::Row& cells) {
  return std::any_of(cells.begin(), cells.end(),
                     [](const std::string& cell) { return !cell.empty(); });
}

// Searches the written rows only, so asking about a row never written gives false and adds nothing
// to the table.
bool RowHasText(const ModuleTable& table, std::int32_t row) {
  const auto found = table.WrittenRows().find(row);
  return found != table.WrittenRows().end() && HasText(found->second);
}

// A section is a line of the module when it has a Line.
bool IsLine(const profile::ProfileReader::Section& section) {
  // A section that is missing, one without the key and one with an empty Line all end as an empty
  // view here, and none of them is a line.
  return !section.View(kLineKeys[ModuleTable::kLine]).value_or(std::string_view()).empty();
}

// Copies the viewed bytes into strings of the table's own, after which the reader may go.
ModuleTable::Rows RowsOf(const LineViews& lines) {
  ModuleTable::Rows rows;
  for (const auto& [row, views] : lines.rows) {
    // The lines come in order, so each row goes at the end without a search.
    ModuleTable::Row& cells = rows.emplace_hint(rows.end(), row, ModuleTable::Row{})->second;
    for (std::size_t column = 0; column < cells.size(); ++column) cells[column] = views[column];
  }
  return rows;
}

}  // namespace

// Asks for the sections by number instead of following the file's order, so the rows come out
// ascending, which RowsOf needs. Section "7" becomes row 6; a number without a Line leaves a gap,
// not an empty entry. The views point into Module's bytes, so Module must outlive the result.
LineViews ViewLines(const profile::ProfileReader& module, std::int32_t lastLine,
                    profile::ValueLength length) {
  LineViews lines;
  for (std::int32_t k = 1; k <= lastLine; ++k) {
    const profile::ProfileReader::Section section = module.FindSection(IntToText(k));
    if (!IsLine(section)) continue;
    LineViews::Cells& cells = lines.rows.emplace_back(k - 1, LineViews::Cells{}).second;
    for (int column = ModuleTable::kLine; column < ModuleTable::kColumns; ++column) {
      // A key the section lacks reads the same as one written empty.
      cells[static_cast<std::size_t>(column)] =
          section.View(kLineKeys[column], length).value_or(std::string_view());
    }
  }
  return lines;
}

LineViews ViewEditorLines(const profile::ProfileReader& module) {
  return ViewLines(module, kEditorLines, profile::ValueLength::kWhole);
}

// Column must be from 0 to kColumns - 1, as it indexes the array directly.
const char* LineKey(int column) {
  return kLineKeys[column];
}

bool HasLine(const profile::ProfileReader& module, std::string_view section) {
  return IsLine(module.FindSection(section));
}

std::string PortraitOf(const profile::ProfileReader& module) {
  return module.ReadString(kMainSection, kImageKey, "");
}

// ReadProperties and WriteProperties both walk this table, so a property takes part in loading and
// saving only through its entry here. The array's size is also written in the header and must
// change with it.
const std::array<PropertyKey, 16> kPropertyKeys = {{
    {"Name", &Properties::Name, ""},
    {"Version", &Properties::Version, "1.0"},
    {"Author", &Properties::Author, ""},
    {"Download", &Properties::Download, ""},
    {"Category", &Properties::Category, "Приключение"_cp},
    {"Essence", &Properties::Essence, ""},
    {"A1", &Properties::A1, "10"},
    {"A2", &Properties::A2, "10"},
    {"A3", &Properties::A3, "10"},
    {"C1", &Properties::C1, "10"},
    {"C2", &Properties::C2, "10"},
    {"C3", &Properties::C3, "10"},
    {"Skill", &Properties::Skill, "1"},
    {"CDescription", &Properties::CDescription, ""},
    {"ADescription", &Properties::ADescription, ""},
    {kImageKey, &Properties::Image, ""},
}};

// The rows are handed over at once, so that a view of the table takes the new lines in one step
// rather than a cell at a time.
void ReadLines(const profile::ProfileReader& module, std::int32_t lastLine, ModuleTable& table,
               profile::ValueLength length) {
  const LineViews lines = ViewLines(module, lastLine, length);
  table.Assign(RowsOf(lines), lines.Count());
}

void ReadEditorLines(const profile::ProfileReader& module, ModuleTable& table) {
  ReadLines(module, kEditorLines, table, profile::ValueLength::kWhole);
}

std::string TooLargeReason(bool russian) {
  // Shifting by 20 bits turns bytes into whole megabytes: 67108864 >> 20 is 64.
  const std::string megabytes = IntToText(static_cast<std::int32_t>(files::kMaxFileSize >> 20));
  return russian ? std::string("модуль больше "_cp) + megabytes + std::string(" МБ"_cp)
                 : "the module is larger than " + megabytes + " MB";
}

PlayerModule ReadPlayerModule(const std::filesystem::path& file) {
  if (files::IsTooLarge(file)) {
    throw Error(std::string("Модуль «"_cp) + paths::Display(file) +
                std::string("» не прочитан: "_cp) + TooLargeReason(true));
  }
  const profile::ProfileReader module = profile::ProfileReader::FromFile(file);
  // RowsOf copies the values before the reader goes out of scope, so the result holds no view into
  // it.
  return {PortraitOf(module), module.ReadString(kMainSection, "Name", ""),
          RowsOf(ViewLines(module, kPlayerLines, profile::ValueLength::kCut))};
}

// Row 4 with a text but no number gives "5". A row with all five cells empty gives an empty
// number, so its section will not count as a line when read again.
std::string LineNumber(const ModuleTable::Row& cells, std::int32_t row) {
  const std::string& line = cells[ModuleTable::kLine];
  return line.empty() && HasText(cells) ? IntToText(row + 1) : line;
}

void WriteLines(const ModuleTable& table, profile::ProfileWriter& module) {
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    const std::string section = IntToText(row + 1);
    const auto written = table.WrittenRows().find(row);
    // A row never written still gets all five keys, as empty values, so that nothing an earlier
    // save left in that section survives.
    const bool blank = written == table.WrittenRows().end();
    module.WriteString(section, kLineKeys[ModuleTable::kLine],
                       blank ? std::string() : LineNumber(written->second, row));
    for (int column = ModuleTable::kLine + 1; column < ModuleTable::kColumns; ++column) {
      module.WriteString(section, kLineKeys[column],
                         blank
                             ? std::string_view()
                             : std::string_view(written->second[static_cast<std::size_t>(column)]));
    }
  }
}

// With a row count of 3 and text in rows 0, 1 and 9, the result is 1, 2 and 10 after reading.
// After writing it is 1, 2, 3 and 10, because WriteLines makes a section for row 2 as well.
std::set<std::int32_t> HeldLines(const ModuleTable& table, bool written) {
  std::set<std::int32_t> held;
  if (written) {
    for (std::int32_t row = 0; row < std::min(table.RowCount(), kEditorLines); ++row) {
      held.insert(held.end(), row + 1);
    }
  }
  // Only rows ever written can hold text.
  for (const auto& [row, cells] : table.WrittenRows()) {
    if (row < 0) continue;
    // The rows are ordered by number, so no later one can be within the limit either.
    if (row >= kEditorLines) break;
    if (HasText(cells)) held.insert(row + 1);
  }
  return held;
}

void EraseDroppedLines(const ModuleTable& table, const std::set<std::int32_t>& held,
                       profile::ProfileWriter& module) {
  for (const std::int32_t line : held) {
    // Lines up to the row count are left to WriteLines. With 1, 2 and 3 held and a row count of 2,
    // section "3" goes only if row 2 has no text; a filled row past the count keeps its section.
    if (line > table.RowCount() && !RowHasText(table, line - 1)) {
      module.EraseSection(IntToText(line));
    }
  }
}

// A number too long for the line numbers' type is no line the game could jump to; it is left out.
Beyond LinesBeyond(const profile::ProfileReader& module, std::int32_t lastLine) {
  Beyond beyond;
  for (const std::string& section : module.SectionNames()) {
    // Nine digits reach 999999999 at most, which fits 32 bits, so the conversion below cannot
    // overflow.
    if (section.empty() || section.size() > 9 || !IsAllDigits(section)) continue;
    const std::int32_t number = TextToInt(section);
    if (number <= lastLine || !HasLine(module, section)) continue;
    // A first of 0 means none found yet. Smallest and largest are kept by value, so the sections
    // may stand in the file in any order.
    if (beyond.first == 0 || number < beyond.first) beyond.first = number;
    beyond.last = std::max(beyond.last, number);
  }
  return beyond;
}

bool HasLines(const ModuleTable& table) {
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    if (RowHasText(table, row)) return true;
  }
  return false;
}

Properties ReadProperties(const profile::ProfileReader& module) {
  Properties properties;
  for (const PropertyKey& key : kPropertyKeys) {
    // This parses as properties.*(key.field): each pass fills the member that the table entry
    // points to.
    properties.*key.field =
        module.ReadString(kMainSection, key.key, key.defaultValue, profile::ValueLength::kWhole);
  }
  return properties;
}

// Defaults are written out like other values: a module read without a Version gets "1.0" in its
// Main section.
void WriteProperties(const Properties& properties, profile::ProfileWriter& module) {
  for (const PropertyKey& key : kPropertyKeys) {
    module.WriteString(kMainSection, key.key, properties.*key.field);
  }
}

}  // namespace module_file

std::filesystem::path Game::ModulePath(const std::string& name) const {
  return services_.GamePath(GameFolder::ModuleName(Language, name));
}

void Game::ShowDefaultPortrait() {
  ShowPicture(services_.GamePath(GameFolder::DefaultPortraitName()));
}

std::string Game::ReadModuleLines(const std::string& name) {
  // Read before anything is changed, so an error raised here leaves the current table, module name
  // and title as they were.
  module_file::PlayerModule module = services_.ReadModule(ModulePath(name));
  NewTable();
  Module = name;
  moduleTitle_ = std::move(module.title);
  // Taken before the rows are moved from, since their size can't be relied on afterwards.
  const auto count = static_cast<std::int32_t>(module.rows.size());
  table_.Assign(std::move(module.rows), count);
  return std::move(module.image);
}

void Game::LoadModule(const std::string& name) {
  const std::string image = ReadModuleLines(name);
  const std::filesystem::path portrait = services_.GamePath(GameFolder::PortraitName(image));
  // An image without a name still yields a path, so the name is tested first. Without a readable
  // portrait the default one replaces the picture of the module before.
  if (!image.empty() && services_.IsReadable(portrait)) {
    ShowPicture(portrait);
  } else {
    ShowDefaultPortrait();
  }
  StartModule();
}
