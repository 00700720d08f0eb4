/*
 * Sorts a line by its first character alone, keeping no state between calls.
 */
#include "engine/ScriptLine.h"

#include "texts/verdax.h"

namespace script_line {

Line Read(const std::string& line) {
  // A leading blank or an empty line leaves kind empty, so no branch matches and kStop stands.
  const std::string kind = Trim(LeftChars(line, 1));
  Line read;
  if (kind == "#") {
    read.kind = Line::kComment;
  } else if (kind == "*") {
    read.kind = Line::kModule;
    read.module = line.substr(1);
  } else if (kind == "$") {
    const std::string fields = line.substr(1);
    const std::string afterEvent = RightOf(fields, "|");
    read.kind = Line::kEncounter;
    read.event = LeftOf(fields, "|");
    read.count = TextToInt(LeftOf(afterEvent, "|"));
    read.module = RightOf(afterEvent, "|");
  }
  return read;
}

}  // namespace script_line
