#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What the checker found in a game folder, as data: the printers and the editor read the same list.
namespace check {

enum class Severity { kError, kWarning, kNote };

struct Finding {
  std::string file;       // relative to the game folder, "/" separators, cp1251
  std::int32_t line = 0;  // the file's own line number from 1; 0 for the file as a whole
  Severity severity = Severity::kNote;
  std::string code;  // a short stable English name of the kind of finding
  std::string text;  // cp1251, in the game's language

  bool operator==(const Finding&) const = default;
};

const char* SeverityName(Severity severity);
// A UTF-8 text as a JSON string, quotes and escapes included.
std::string JsonQuote(std::string_view utf8);

// By file and line, findings of one place in the order they were found.
void SortFindings(std::vector<Finding>& findings);

// "FILE:LINE: severity: TEXT", one a line, in UTF-8, as compilers print so that editors jump there.
void PrintText(const std::vector<Finding>& findings, std::ostream& out);
// One JSON array of objects with the keys file, line, severity, code and text, in UTF-8.
void PrintJson(const std::vector<Finding>& findings, std::ostream& out);

// 1 when some finding is an error, else 0.
int ExitCodeOf(const std::vector<Finding>& findings);

}  // namespace check
