#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How one line of the campaign script reads: its kind by its first character, and the fields of a
// module line and of an encounter line. The game carries the script out by it, and the editor's
// campaign panel and the checks show it.
namespace script_line {

struct Line {
  enum Kind { kComment, kModule, kEncounter, kStop };
  Kind kind = kStop;
  std::string module;      // the module a module line loads, or the one an encounter series resumes
  std::string event;       // an encounter line's event
  std::int32_t count = 0;  // an encounter line's count of pages after the first
  std::string countText;   // that count as it is written, which the checks read
};

// "#" a comment, "*" and a name a module, "$" with event, count and module between bars an
// encounter series; anything else, a line that begins with a blank included, stops the script.
// No field is trimmed.
Line Read(const std::string& line);

// The index of the first line, from the top, that names Module after a star, letter case aside:
// where the script goes on after an encounter series that resumes with Module; -1 when none does.
std::int32_t ResumeLine(const std::vector<std::string>& script, const std::string& module);

// Whether the script plays Module last, so that a page of it without answers ends the campaign:
// the module of its last module line, or the one its last encounter line resumes with. Module is
// named as a script line or a jump names it.
bool PlaysLast(const std::vector<std::string>& script, const std::string& module);

}  // namespace script_line
