#pragma once

#include <cstdint>

class ModuleTable;
namespace profile {
class ProfileReader;
class ProfileWriter;
}  // namespace profile

// The lines of a module file: sections "1", "2", ... with the keys Line, Face, Text, Go and Res.
namespace module_file {

// The player reads lines 1 to 256; the editor only up to 251, and keeps the rest in the file.
inline constexpr std::int32_t kPlayerLines = 256;
inline constexpr std::int32_t kEditorLines = 251;

// The table's rows become the lines 1 to LastLine that are present, those with a Line, each at its
// own row, all at once; the row count becomes the number of lines read.
void ReadLines(const profile::ProfileReader& module, std::int32_t lastLine, ModuleTable& table);

// Rows 0 to row count - 1 as sections 1 to row count, the five keys in their order, empty cells as
// empty values; everything else in the file stays as it was.
void WriteLines(const ModuleTable& table, profile::ProfileWriter& module);

// The lines numbered above LastLine that the file has, those with a Line, from the smallest
// number to the largest; the editor does not show them but keeps them in the file.
struct Beyond {
  std::int32_t first = 0;  // 0 when there are none
  std::int32_t last = 0;
};
Beyond LinesBeyond(const profile::ProfileReader& module, std::int32_t lastLine);

// True when some cell of rows 0 to row count - 1 holds text.
bool HasLines(const ModuleTable& table);

}  // namespace module_file
