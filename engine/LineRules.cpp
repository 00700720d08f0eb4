/*
 * Works out what a page shows and where an answer leads from the cells of the table it is given,
 * keeping nothing between calls. Answers are known by position alone: they are the unbroken run of
 * hero rows after a line.
 */
#include "engine/LineRules.h"

#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace lines {

bool IsHero(const std::string& face) {
  return face == "Герой"_cp;
}

std::int32_t RowAfter(std::int32_t row, std::int32_t offset) {
  const std::int64_t next = static_cast<std::int64_t>(row) + offset;
  // The sum is made in 64 bits because a 32-bit one could overflow.
  return next > INT32_MAX ? -1 : static_cast<std::int32_t>(next);
}

std::string ShownText(const ModuleTable& table, std::int32_t row) {
  return PipesToLineBreaks(texts::ExpandTemplate(table.Cell(ModuleTable::kText, row)));
}

std::array<std::string, kAnswers> AnswerCaptions(const ModuleTable& table, std::int32_t row) {
  std::array<std::string, kAnswers> captions;
  for (int k = 1; k <= kAnswers; ++k) {
    const std::int32_t answerRow = RowAfter(row, k);
    if (!IsHero(table.Cell(ModuleTable::kFace, answerRow))) break;
    // The number has no braces, so it is put before the expanded text.
    const std::string& text = table.Cell(ModuleTable::kText, answerRow);
    // A blank answer still uses up its number, so the answer after a blank 2 is "3. ".
    if (!text.empty()) captions[k - 1] = IntToText(k) + ". " + texts::ExpandTemplate(text);
  }
  return captions;
}

int AnswerNumber(const ModuleTable& table, std::int32_t row) {
  int number = 1;
  // Row 7 with hero rows 5 and 6 and another face in row 4 gives 3.
  for (std::int32_t before = row - 1; before >= 0 && number < kAnswers; --before) {
    if (!IsHero(table.Cell(ModuleTable::kFace, before))) break;
    ++number;
  }
  return number;
}

Jump JumpOf(const std::string& go) {
  if (go == "-1") return {Jump::kEnd, 0, {}};
  if (!go.empty() && IsAllDigits(go)) {
    const std::int32_t line = TextToInt(go);
    return line > 0 ? Jump{Jump::kLine, line, {}} : Jump{};
  }
  if (!go.empty() && go.front() == '*') return {Jump::kModule, 0, go.substr(1)};
  return {};
}

}  // namespace lines
