// The campaign script "\init.txt": modules and encounter series in the order the game plays them,
// carried out from the script cursor until something waits for the player.
#include "engine/Game.h"
#include "engine/ScriptLine.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "texts/verdax.h"

namespace {

// The index of the first line, from the top, that names Module after a star, or -1.
std::int32_t ResumeLineOf(const std::vector<std::string>& script, const std::string& module) {
  const std::string wanted = "*" + module;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (cp1251::SameText(script[i], wanted)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace

void Game::RunScript() {
  const std::vector<std::string> script =
      services_.LoadLines(services_.GamePath(GameFolder::ScriptName()));
  const auto lastLine = static_cast<std::int32_t>(script.size()) - 1;
  for (;;) {
    if (ScriptCursor > lastLine) {
      ScriptCursor = lastLine;
      return;
    }
    // Only an empty script leaves the cursor before the first line.
    if (ScriptCursor < 0) return;
    const script_line::Line line =
        script_line::Read(script[static_cast<std::size_t>(ScriptCursor)]);
    if (line.kind == script_line::Line::kComment) {
      ++ScriptCursor;
      continue;
    }
    if (line.kind == script_line::Line::kModule) {
      LoadModule(line.module);
      return;
    }
    if (line.kind == script_line::Line::kEncounter) {
      EncounterName = line.event;
      EncounterRepeats = line.count;
      ResumeModule = line.module;
      ResumeIndex = ResumeLineOf(script, ResumeModule);
      ShowEncounter(EncounterName);
    }
    return;
  }
}

// A new game starts with nothing carried: the last game's finds are not the new hero's.
void Game::NewGame() {
  BeginTurn();
  inventory_.ResetBackpack();
  inventory_.ResetEquipment();
  ScriptCursor = 0;
  InEncounter = false;
  RunScript();
}
