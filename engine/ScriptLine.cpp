/*
 * Sorts a campaign script line by its first character and cuts out its fields. ResumeLine searches
 * the raw lines from the top, while PlaysLast goes through Read from the bottom up.
 */
#include "engine/ScriptLine.h"

#include "engine/ModuleList.h"
#include "platform/Cp1251.h"
#include "texts/verdax.h"

namespace script_line {

Line Read(const std::string& line) {
  // A leading blank is trimmed to nothing, so " *mill" and an empty line both stay kStop.
  const std::string kind = Trim(LeftChars(line, 1));
  Line read;
  if (kind == "#") {
    read.kind = Line::kComment;
  } else if (kind == "*") {
    read.kind = Line::kModule;
    read.module = line.substr(1);
  } else if (kind == "$") {
    const std::string fields = line.substr(1);
    // "$storm|3|mill" leaves "3|mill" here, giving event "storm", count 3 and module "mill".
    const std::string afterEvent = RightOf(fields, "|");
    read.kind = Line::kEncounter;
    read.event = LeftOf(fields, "|");
    read.countText = LeftOf(afterEvent, "|");
    read.count = TextToInt(read.countText);
    read.module = RightOf(afterEvent, "|");
  }
  return read;
}

std::int32_t ResumeLine(const std::vector<std::string>& script, const std::string& module) {
  const std::string wanted = "*" + module;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (cp1251::SameText(script[i], wanted)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool PlaysLast(const std::vector<std::string>& script, const std::string& module) {
  for (auto line = script.rbegin(); line != script.rend(); ++line) {
    const Line read = Read(*line);
    if (read.kind == Line::kModule || read.kind == Line::kEncounter) {
      // The last such line decides, whether it matches or not.
      return module_list::Key(read.module) == module_list::Key(module);
    }
  }
  return false;
}

}  // namespace script_line
