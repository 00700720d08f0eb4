/*
 * Reads the rules of a dialogue out of the module table's cells and leaves the table unchanged. A
 * page is a row, and its answers are the unbroken run of hero rows right below it, up to kAnswers
 * of them. JumpOf and ResultOf turn cell text into values, and GoOf and ResOf turn such values
 * back into text. WalkModule builds on AnswersOf to find the pages of a whole module and those
 * that jumps reach from the first row. Jumps count lines from 1 while rows count from 0, hence
 * each "line - 1".
 */
#include "engine/LineRules.h"

#include <algorithm>

#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace lines {

bool IsHero(const std::string& face) {
  return face == kHeroFace;
}

std::int32_t RowAfter(std::int32_t row, std::int32_t offset) {
  // The sum is made in 64 bits so that it cannot overflow: row 2147483647 with offset 1 gives -1.
  const std::int64_t next = static_cast<std::int64_t>(row) + offset;
  return next > INT32_MAX ? -1 : static_cast<std::int32_t>(next);
}

bool IsPresent(const ModuleTable& table, std::int32_t row) {
  return !table.Cell(ModuleTable::kLine, row).empty();
}

std::string ShownText(const std::string& text) {
  return PipesToLineBreaks(texts::ExpandTemplate(text));
}

std::string ShownText(const ModuleTable& table, std::int32_t row) {
  return ShownText(table.Cell(ModuleTable::kText, row));
}

// The number has no braces, so it is put before the expanded text.
std::string AnswerCaption(int number, const std::string& text) {
  return IntToText(number) + ". " + texts::ExpandTemplate(text);
}

std::array<std::string, kAnswers> AnswerCaptions(const ModuleTable& table, std::int32_t row) {
  std::array<std::string, kAnswers> captions;
  for (const Answer& answer : AnswersOf(table, row)) {
    // A blank answer keeps its number: when the second of three is blank, the third is still
    // captioned "3. " and stays in the third slot.
    if (answer.blank) continue;
    captions[static_cast<std::size_t>(answer.number - 1)] =
        AnswerCaption(answer.number, table.Cell(ModuleTable::kText, answer.row));
  }
  return captions;
}

int AnswerNumber(const ModuleTable& table, std::int32_t row) {
  int number = 1;
  // Counts the hero rows directly above. With another speaker in row 4 and the hero in rows 5 to
  // 7, row 7 passes 6 and 5, stops at 4 and is answer 3.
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

std::string GoOf(const Jump& jump) {
  switch (jump.kind) {
    case Jump::kEnd:
      return "-1";
    case Jump::kLine:
      return jump.line > 0 ? IntToText(jump.line) : std::string();
    case Jump::kModule:
      return "*" + jump.module;
    case Jump::kStay:
      break;
  }
  return {};
}

bool IsHashJump(const std::string& go) {
  return !go.empty() && go.front() == '#';
}

Jump MeantJumpOf(const std::string& go) {
  // "#cave" counts as a jump to the module "cave" only here. AnswerJump, which the player's choice
  // goes by, uses JumpOf and finds no module in it.
  return IsHashJump(go) ? Jump{Jump::kModule, 0, go.substr(1)} : JumpOf(go);
}

bool Result::IsGold() const {
  return code == kGoldCode;
}

std::int32_t Result::GoldLow() const {
  return TextToInt(main);
}

std::int32_t Result::GoldHigh() const {
  return IsRange() ? TextToInt(extra) : GoldLow();
}

bool Result::MayPay() const {
  // One bound of at least 1 is enough, so a range from 0 to 5 may pay while a single 0 may not.
  return IsGold() && (GoldLow() >= 1 || GoldHigh() >= 1);
}

Result ResultOf(const std::string& res) {
  const std::string s = Trim(res);
  Result result;
  result.code = LeftChars(s, 2);
  // Cuts at the code's real length, as a fixed 2 would throw on a text of one character or none.
  // "XY10|20" gives code "XY", main "10" and extra "20".
  const std::string parameters = s.substr(result.code.size());
  const bool two = parameters.find('|') != std::string::npos;
  result.main = two ? LeftOf(parameters, "|") : parameters;
  result.extra = two ? RightOf(parameters, "|") : std::string();
  return result;
}

std::string ResOf(const std::string& code, const std::string& main, const std::string& extra) {
  return code + main + (extra.empty() ? std::string() : "|" + extra);
}

Jump AnswerJump(const ModuleTable& table, std::int32_t row) {
  if (!IsHero(table.Cell(ModuleTable::kFace, row))) return {};
  return JumpOf(table.Cell(ModuleTable::kGo, row));
}

std::vector<Answer> AnswersOf(const ModuleTable& table, std::int32_t row) {
  std::vector<Answer> answers;
  for (int k = 1; k <= kAnswers; ++k) {
    const std::int32_t answerRow = RowAfter(row, k);
    // The first row that is not the hero's ends the run, so hero rows further down belong to
    // another page. A blank hero row does not end it, but gets no jump even if its Go cell is
    // filled.
    if (!IsHero(table.Cell(ModuleTable::kFace, answerRow))) break;
    const bool blank = table.Cell(ModuleTable::kText, answerRow).empty();
    answers.push_back({k, answerRow, blank, blank ? Jump{} : AnswerJump(table, answerRow)});
  }
  return answers;
}

WayOn WayOnFrom(const std::vector<Answer>& answers, bool lastModule) {
  const auto leads = [](const Answer& answer) { return answer.jump.kind != Jump::kStay; };
  if (std::any_of(answers.begin(), answers.end(), leads)) return WayOn::kLeads;
  const bool anyAnswer = std::any_of(answers.begin(), answers.end(),
                                     [](const Answer& answer) { return !answer.blank; });
  // Answers with text that all stay put make the page stuck even in the last module; only a page
  // without such answers can be an ending.
  return lastModule && !anyAnswer ? WayOn::kEnding : WayOn::kStuck;
}

Walk WalkModule(const ModuleTable& table) {
  Walk walk;
  std::set<std::int32_t> offered;
  std::vector<std::int32_t> jumpedTo;
  const auto addPage = [&](std::int32_t row) {
    // A row becomes a page only once, which also ends the walk when jumps lead in a circle.
    if (!IsPresent(table, row) || walk.pages.contains(row)) return;
    std::vector<Answer>& answers = walk.pages[row] = AnswersOf(table, row);
    for (const Answer& answer : answers) {
      offered.insert(answer.row);
      if (answer.jump.kind == Jump::kLine) jumpedTo.push_back(answer.jump.line - 1);
    }
  };
  const auto addPageAndItsJumps = [&](std::int32_t row) {
    addPage(row);
    while (!jumpedTo.empty()) {
      const std::int32_t next = jumpedTo.back();
      jumpedTo.pop_back();
      addPage(next);
    }
  };
  addPageAndItsJumps(0);
  // Other speakers' rows go before leftover hero rows, so that offered already holds their answers
  // when the next loop asks for it.
  for (const auto& [row, cells] : table.WrittenRows()) {
    if (row > 0 && !IsHero(cells[ModuleTable::kFace])) addPageAndItsJumps(row);
  }
  // In order, so that of a run of hero lines no page offers only the first is a page: it offers
  // the others.
  for (const auto& [row, cells] : table.WrittenRows()) {
    // With hero rows 7 to 9 below no page, taking 7 puts 8 and 9 into offered before the loop
    // comes to them.
    if (row > 0 && !offered.contains(row)) addPageAndItsJumps(row);
  }

  std::vector<std::int32_t> queue;
  if (walk.pages.contains(0)) queue.push_back(0);
  walk.reached.insert(queue.begin(), queue.end());
  while (!queue.empty()) {
    const std::int32_t row = queue.back();
    queue.pop_back();
    for (const Answer& answer : walk.pages[row]) {
      if (answer.jump.kind != Jump::kLine) continue;
      const std::int32_t target = answer.jump.line - 1;
      // The insert succeeds only the first time, so each page is queued once. Pages left out of
      // reached are those that no chain of line jumps from row 0 leads to.
      if (walk.pages.contains(target) && walk.reached.insert(target).second) {
        queue.push_back(target);
      }
    }
  }
  return walk;
}

}  // namespace lines
