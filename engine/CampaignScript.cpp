// The campaign script "\init.txt": modules and encounter series in the order the game plays them,
// carried out from the script cursor until something waits for the player.
#include "engine/Game.h"
#include "engine/ScriptLine.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "texts/verdax.h"

Game::ScriptOutcome Game::CarryOutScript(const std::vector<std::string>& script) {
  const auto lastLine = static_cast<std::int32_t>(script.size()) - 1;
  for (;;) {
    if (ScriptCursor > lastLine) {
      ScriptCursor = lastLine;
      return script.empty() ? ScriptOutcome::kEmpty : ScriptOutcome::kUsedUp;
    }
    // Only an empty script leaves the cursor before the first line.
    if (ScriptCursor < 0) return ScriptOutcome::kEmpty;
    const script_line::Line line =
        script_line::Read(script[static_cast<std::size_t>(ScriptCursor)]);
    if (line.kind == script_line::Line::kComment) {
      ++ScriptCursor;
      continue;
    }
    if (line.kind == script_line::Line::kModule) {
      // The page of a module without a file is blank; the player is told why.
      if (!services_.IsReadable(ModulePath(line.module))) {
        services_.ShowMissingFile(ModulePath(line.module));
      }
      LoadModule(line.module);
      return ScriptOutcome::kStarted;
    }
    if (line.kind == script_line::Line::kEncounter) {
      EncounterName = line.event;
      EncounterRepeats = line.count;
      ResumeModule = line.module;
      ResumeIndex = script_line::ResumeLine(script, ResumeModule);
      ShowEncounter(EncounterName);
      return ScriptOutcome::kStarted;
    }
    return ScriptOutcome::kStopped;
  }
}

std::string Game::Wording(std::string_view russian, std::string_view english) const {
  return std::string(cp1251::SameText(Language, "ru") ? russian : english);
}

std::vector<std::string> Game::ReadScript() {
  return services_.LoadLines(services_.GamePath(GameFolder::ScriptName()));
}

// Mid-game a line of no kind is a pause the author made: the page of the adventure that ended
// stays. At the start of a game there is no such page.
void Game::TellOfScript(ScriptOutcome outcome, bool atStart) {
  if (outcome == ScriptOutcome::kEmpty) {
    services_.ShowMessage(Wording("В кампании нет ни одной строки: init.txt пуст"_cp,
                                  "The campaign has no line: init.txt is empty"));
  } else if (atStart && outcome != ScriptOutcome::kStarted) {
    services_.ShowMessage(
        Wording("Кампании нечем начаться: в init.txt до строки "_cp,
                "The campaign has nothing to start: init.txt up to line ") +
        IntToText(ScriptCursor + 1) +
        Wording(" нет ни модуля, ни встречи"_cp, " names neither a module nor an encounter"));
  }
}

void Game::RunScript() {
  TellOfScript(CarryOutScript(ReadScript()), false);
}

// A new game starts with nothing carried: the last game's finds are not the new hero's.
void Game::NewGame() {
  BeginTurn();
  inventory_.ResetBackpack();
  inventory_.ResetEquipment();
  ScriptCursor = 0;
  InEncounter = false;
  journal_.clear();
  TellOfScript(CarryOutScript(ReadScript()), true);
}
