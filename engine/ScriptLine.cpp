#include "engine/ScriptLine.h"

#include "engine/ModuleList.h"
#include "texts/verdax.h"

namespace script_line {

Line Read(const std::string& line) {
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

bool PlaysLast(const std::vector<std::string>& script, const std::string& module) {
  for (auto line = script.rbegin(); line != script.rend(); ++line) {
    const Line read = Read(*line);
    if (read.kind == Line::kModule || read.kind == Line::kEncounter) {
      return module_list::Key(read.module) == module_list::Key(module);
    }
  }
  return false;
}

}  // namespace script_line
