// The dialogue player: one line of the module table with its answers, the result codes, and the
// player's choice of an answer.
#include "engine/Game.h"
#include "engine/LineRules.h"
#include "engine/ModuleTable.h"
#include "items/Inventory.h"
#include "texts/verdax.h"

void Game::StartModule() {
  LineOffset = 0;
  ShowLine(0);
}

void Game::ShowLine(std::int32_t row) {
  InEncounter = false;
  ClearPage();
  SetText(lines::ShownText(table_, row));
  view_.ShowSpeaker(SpeakerOf(row));
  ApplyResult(table_.Cell(ModuleTable::kRes, row));
  std::array<std::string, lines::kAnswers> answers = lines::AnswerCaptions(table_, row);
  for (int k = 1; k <= lines::kAnswers; ++k) {
    if (!answers[k - 1].empty()) SetAnswer(k, std::move(answers[k - 1]));
  }
}

// "NPC", which the editor writes for every line not the hero's, names no one: such a line, and one
// without a face, is the narrator's, whom the module's title names.
std::string Game::SpeakerOf(std::int32_t row) const {
  const std::string& face = table_.Cell(ModuleTable::kFace, row);
  return face.empty() || face == lines::kNobodyFace ? moduleTitle_ : face;
}

void Game::ChooseAnswer(std::int32_t n) {
  ChoicesActive = true;
  const std::int32_t row = lines::RowAfter(LineOffset, n);
  const lines::Jump jump = lines::AnswerJump(table_, row);
  ApplyResult(table_.Cell(ModuleTable::kRes, row));

  switch (jump.kind) {
    case lines::Jump::kEnd:
      ++ScriptCursor;
      RunScript();
      break;
    case lines::Jump::kLine:
      LineOffset = jump.line - 1;
      ShowLine(jump.line - 1);
      break;
    case lines::Jump::kModule:
      if (services_.IsReadable(ModulePath(jump.module))) {
        LoadModule(jump.module);
      } else {
        services_.ShowMissingFile(ModulePath(jump.module));
      }
      break;
    case lines::Jump::kStay:
      break;
  }
}

void Game::ApplyResult(const std::string& res) {
  const lines::Result result = lines::ResultOf(res);
  if (!result.IsGold()) return;
  // A single amount draws no number, so that a script's random numbers stay as they were.
  const std::int32_t gold = result.IsRange()
                                ? services_.RandomBetween(result.GoldLow(), result.GoldHigh())
                                : result.GoldLow();
  if (inventory_.AddGold(gold)) Rewarded(kGoldItem, gold);
}
