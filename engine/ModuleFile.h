#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ModuleTable.h"
#include "platform/Profile.h"

class GameFolder;

// The lines of a module file: sections "1", "2", ... with the keys Line, Face, Text, Go and Res.
namespace module_file {

// The player reads lines 1 to 256; the editor only up to 251, and keeps the rest in the file.
inline constexpr std::int32_t kPlayerLines = 256;
inline constexpr std::int32_t kEditorLines = 251;

// The table's rows become the lines 1 to LastLine that are present, those with a Line, each at its
// own row, all at once; the row count becomes the number of lines read. The game reads values cut
// as the profile functions cut them; the editor reads them whole, so that a save keeps them.
void ReadLines(const profile::ProfileReader& module, std::int32_t lastLine, ModuleTable& table,
               profile::ValueLength length = profile::ValueLength::kCut);

// The editor's reading of a module: the lines 1 to kEditorLines that are present, each value
// whole, so that a save writes back what was read. The open module and the search and replace in
// the others read a module this way and no other.
void ReadEditorLines(const profile::ProfileReader& module, ModuleTable& table);

// The lines ReadLines puts into a table, their values viewing the reader's bytes, valid while it
// is: a search of the modules not open copies none of their texts.
struct LineViews {
  using Cells = std::array<std::string_view, ModuleTable::kColumns>;
  std::vector<std::pair<std::int32_t, Cells>> rows;  // each line at its own row, in order
  // The rows the table would show.
  std::int32_t Count() const { return static_cast<std::int32_t>(rows.size()); }
};
LineViews ViewLines(const profile::ProfileReader& module, std::int32_t lastLine,
                    profile::ValueLength length);
// The lines as ReadEditorLines reads them.
LineViews ViewEditorLines(const profile::ProfileReader& module);

// What the player takes from a module file: the portrait named by Image of Main, and the lines 1 to
// kPlayerLines that are present, each at its own row. A missing or unreadable file reads as a file
// without sections.
struct PlayerModule {
  std::string image;
  // [Main] Name: the module's title.
  std::string title;
  ModuleTable::Rows rows;
};
// Raises, reading nothing, for a file too large to read («модуль больше 64 МБ»), which would
// otherwise show as an empty page.
PlayerModule ReadPlayerModule(const std::filesystem::path& file);

// The words for a module over the size any file is read to, in Russian or English.
std::string TooLargeReason(bool russian);

// The key of a line section that holds Column: "Line", "Face", "Text", "Go" or "Res".
const char* LineKey(int column);
// Whether Section is one of the module's lines: a section without a Line is never read.
bool HasLine(const profile::ProfileReader& module, std::string_view section);

// The section of the module's own keys: its properties, its portrait among them.
inline constexpr const char* kMainSection = "Main";
// The portrait of the module's pages, [Main] Image; empty for the default one.
std::string PortraitOf(const profile::ProfileReader& module);

// The number in N of the line that Cells make at Row: a row with text but no number is the line of
// its own number, row + 1, since a section without a Line is never read back.
std::string LineNumber(const ModuleTable::Row& cells, std::int32_t row);

// Rows 0 to row count - 1 as sections 1 to row count, the five keys in their order, empty cells as
// empty values, N as LineNumber gives it; everything else in the file stays as it was.
void WriteLines(const ModuleTable& table, profile::ProfileWriter& module);

// The lines of a module file that the table's rows stand for: after reading it, the lines present
// up to kEditorLines; after writing it, also every line up to the row count.
std::set<std::int32_t> HeldLines(const ModuleTable& table, bool written);

// Erases the sections of the Held lines that the table no longer holds, those past its row count
// with nothing in their row, so that a line deleted in the editor does not come back. Lines the
// table never held, past kEditorLines or never read, stay with the rest of the file.
void EraseDroppedLines(const ModuleTable& table, const std::set<std::int32_t>& held,
                       profile::ProfileWriter& module);

// The lines numbered above LastLine that the file has, those with a Line, from the smallest
// number to the largest; the editor does not show them but keeps them in the file.
struct Beyond {
  std::int32_t first = 0;  // 0 when there are none
  std::int32_t last = 0;
};
Beyond LinesBeyond(const profile::ProfileReader& module, std::int32_t lastLine);

// True when some cell of rows 0 to row count - 1 holds text.
bool HasLines(const ModuleTable& table);

// The module's properties, the keys of its Main section, as texts (cp1251): a file written by hand
// may hold anything there.
struct Properties {
  std::string Name;
  std::string Version;
  std::string Author;
  std::string Download;
  std::string Category;
  std::string Essence;
  std::string A1;
  std::string A2;
  std::string A3;
  std::string C1;
  std::string C2;
  std::string C3;
  std::string Skill;
  std::string CDescription;
  std::string ADescription;
  std::string Image;

  bool operator==(const Properties&) const = default;
};

// Each key of Main with its field and the value a missing key reads as, in the order of the file.
struct PropertyKey {
  std::string_view key;
  std::string Properties::*field;
  std::string_view defaultValue;
};
extern const std::array<PropertyKey, 16> kPropertyKeys;

// Every key of Main, each missing one as its default, each whole: the editor writes them back.
Properties ReadProperties(const profile::ProfileReader& module);
// All sixteen keys into Main; the rest of the file stays as it was.
void WriteProperties(const Properties& properties, profile::ProfileWriter& module);

}  // namespace module_file
