// The dialogue player: one line of the module table with its answers, the result codes, and the
// player's choice of an answer.
#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace {

bool IsHero(const std::string& face) {
  return face == "Герой"_cp;
}

// Rows past the largest row number read as empty, like any row never written.
std::int32_t RowAfter(std::int32_t row, std::int32_t offset) {
  const std::int64_t next = static_cast<std::int64_t>(row) + offset;
  return next > INT32_MAX ? -1 : static_cast<std::int32_t>(next);
}

}  // namespace

void Game::StartModule() {
  LineOffset = 0;
  ShowLine(0);
}

void Game::ShowLine(std::int32_t row) {
  InEncounter = false;
  ClearPage();

  SetText(PipesToLineBreaks(texts::ExpandTemplate(table_.Cell(ModuleTable::kText, row))));
  ApplyResult(table_.Cell(ModuleTable::kRes, row));

  for (int k = 1; k <= GameView::kAnswers; ++k) {
    const std::int32_t answerRow = RowAfter(row, k);
    if (!IsHero(table_.Cell(ModuleTable::kFace, answerRow))) break;
    // The number has no braces, so it is put before the expanded text.
    const std::string& text = table_.Cell(ModuleTable::kText, answerRow);
    SetAnswer(k, text.empty() ? std::string() : IntToText(k) + ". " + texts::ExpandTemplate(text));
  }
}

void Game::ChooseAnswer(std::int32_t n) {
  ChoicesActive = true;
  const std::int32_t row = RowAfter(LineOffset, n);
  const bool hero = IsHero(table_.Cell(ModuleTable::kFace, row));
  const std::string go = hero ? table_.Cell(ModuleTable::kGo, row) : std::string();
  ApplyResult(table_.Cell(ModuleTable::kRes, row));

  if (go == "-1") {
    ++ScriptCursor;
    RunScript();
    return;
  }
  std::int32_t line = 0;
  if (!go.empty() && IsAllDigits(go)) {
    line = TextToInt(go);
  } else if (!go.empty() && go.front() == '*') {
    const std::string name = go.substr(1);
    if (IsReadableFile(ModulePath(name))) {
      LoadModule(name);
    } else {
      services_.ShowMissingFile(ModulePath(name));
    }
    return;
  }
  if (line > 0) {
    LineOffset = line - 1;
    ShowLine(line - 1);
  }
}

void Game::ApplyResult(const std::string& res) {
  const std::string s = Trim(res);
  if (s.empty()) return;
  const std::string code = LeftChars(s, 2);
  const std::string rest = s.substr(code.size());
  const bool twoParameters = rest.find('|') != std::string::npos;
  const std::string main = twoParameters ? LeftOf(rest, "|") : rest;
  const std::string extra = twoParameters ? RightOf(rest, "|") : std::string();
  if (code != "G+") return;
  if (extra.empty()) {
    inventory_.AddGold(TextToInt(main));
  } else {
    inventory_.AddGold(services_.RandomBetween(TextToInt(main), TextToInt(extra)));
  }
}
