// Where an answer leads and which pages a module has, as the game, the editor's test and map, the
// checks and the playthroughs all read them.
#include "engine/LineRules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"

namespace {

// Checks the rules for answers and pages on small tables built in memory. TableOf turns a short
// list of lines into a module table, and Described turns an answer into a string, so a case can be
// compared as a plain list. One group of tests looks at the answers below a single row and where
// they lead; the last one walks a whole module and looks at its pages and which of them are
// reached. Go cells name lines from 1, while the expected pages are rows from 0, so a jump to "3"
// reaches row 2.
constexpr std::string_view kHero = "Герой"_cp;

// The line number is not given here: TableOf derives it from the position in the list. The result
// column is left unset.
struct Line {
  std::string_view face, text, go;
};

// Line K of Lines is row K - 1, numbered; an empty face leaves the row out of the module.
ModuleTable TableOf(const std::vector<Line>& lines) {
  ModuleTable table;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].face.empty()) continue;
    const auto row = static_cast<std::int32_t>(i);
    table.SetCell(ModuleTable::kLine, row, std::to_string(i + 1));
    table.SetCell(ModuleTable::kFace, row, std::string(lines[i].face));
    table.SetCell(ModuleTable::kText, row, std::string(lines[i].text));
    table.SetCell(ModuleTable::kGo, row, std::string(lines[i].go));
  }
  return table;
}

// "N:row>where" for each answer, where is "line L", "module M", "end", "nowhere" or "blank".
std::string Described(const lines::Answer& answer) {
  std::string where;
  switch (answer.jump.kind) {
    case lines::Jump::kLine:
      where = "line " + std::to_string(answer.jump.line);
      break;
    case lines::Jump::kModule:
      where = "module " + answer.jump.module;
      break;
    case lines::Jump::kEnd:
      where = "end";
      break;
    // One kind of jump covers two cases, told apart by the blank flag. The flag is looked at here
    // alone, so a blank answer that wrongly had a jump would be printed as that jump and fail its
    // case.
    case lines::Jump::kStay:
      where = answer.blank ? "blank" : "nowhere";
      break;
  }
  // The number is the answer's place in the menu, from 1, and the row its place in the table. They
  // agree in these cases because the page is row 0 and its answers follow directly.
  return std::to_string(answer.number) + ":" + std::to_string(answer.row) + ">" + where;
}

struct AnswersCase {
  const char* name;
  std::vector<Line> lines;
  std::vector<std::string> answers;  // of the page of row 0
};

TEST(LineRules, TheAnswersOfAPageAndWhereEachLeads) {
  const std::vector<AnswersCase> cases = {
      {"a line, a module, the end and nowhere",
       {{"NPC", "Start", ""},
        {kHero, "On", "5"},
        {kHero, "Down", "*cellar"},
        {kHero, "Home", "-1"},
        {kHero, "Wait", ""},
        {"NPC", "Five", ""}},
       {"1:1>line 5", "2:2>module cellar", "3:3>end", "4:4>nowhere"}},
      {"an empty text is a blank answer that keeps its place and leads nowhere",
       {{"NPC", "Start", ""}, {kHero, "", "-1"}, {kHero, "Home", "-1"}},
       {"1:1>blank", "2:2>end"}},
      {"the hero run ends at the first line that is not the hero's",
       {{"NPC", "Start", ""}, {kHero, "Go", "-1"}, {"NPC", "Other", ""}, {kHero, "Late", "-1"}},
       {"1:1>end"}},
      {"a face that only looks like the hero's ends the run",
       {{"NPC", "Start", ""}, {"ГЕРОЙ"_cp, "Not me", "-1"}},
       {}},
      {"at most five answers",
       {{"NPC", "Start", ""},
        {kHero, "a", "-1"},
        {kHero, "b", "-1"},
        {kHero, "c", "-1"},
        {kHero, "d", "-1"},
        {kHero, "e", "-1"},
        {kHero, "f", "-1"}},
       {"1:1>end", "2:2>end", "3:3>end", "4:4>end", "5:5>end"}},
      {"a jump to nothing: zero, a negative number, a word, a hash",
       {{"NPC", "Start", ""},
        {kHero, "Zero", "0"},
        {kHero, "Minus", "-2"},
        {kHero, "Word", "five"},
        {kHero, "Hash", "#north"}},
       {"1:1>nowhere", "2:2>nowhere", "3:3>nowhere", "4:4>nowhere"}},
      {"leading zeros still jump", {{"NPC", "Start", ""}, {kHero, "Seven", "007"}}, {"1:1>line 7"}},
  };
  for (const AnswersCase& c : cases) {
    const ModuleTable table = TableOf(c.lines);
    std::vector<std::string> answers;
    for (const lines::Answer& answer : lines::AnswersOf(table, 0)) {
      answers.push_back(Described(answer));
    }
    EXPECT_EQ(answers, c.answers) << c.name;
  }
}

// Both rows carry the same "-1" and differ in the face, so the face alone decides between staying
// and ending.
TEST(LineRules, ALineThatIsNotTheHerosLeadsNowhereWhateverItsGo) {
  const ModuleTable table = TableOf({{"NPC", "Start", "-1"}, {kHero, "Home", "-1"}});
  EXPECT_EQ(lines::AnswerJump(table, 0).kind, lines::Jump::kStay);
  EXPECT_EQ(lines::AnswerJump(table, 1).kind, lines::Jump::kEnd);
}

TEST(LineRules, CaptionsLeaveABlankAnswersPlaceEmpty) {
  const ModuleTable table = TableOf(
      {{"NPC", "Start", ""}, {kHero, "One", "-1"}, {kHero, "", "-1"}, {kHero, "Three", ""}});
  // The array has a fixed size and the place is the answer's number less one. A blank answer
  // leaves an empty string, without even "2.", and the next one keeps its number 3.
  const std::array<std::string, lines::kAnswers> captions = lines::AnswerCaptions(table, 0);
  EXPECT_EQ(captions[0], "1. One");
  EXPECT_EQ(captions[1], "");
  EXPECT_EQ(captions[2], "3. Three");
}

// Both lists hold row indexes in ascending order. The reached rows are those the walk gets to from
// the first line.
struct WalkCase {
  const char* name;
  std::vector<Line> lines;
  std::vector<std::int32_t> pages;
  std::vector<std::int32_t> reached;
};

TEST(LineRules, TheWalkOfAModuleFindsItsPagesAndWhichAreReached) {
  const std::vector<WalkCase> cases = {
      {"a jump reaches a page; the end is no page",
       {{"NPC", "Start", ""}, {kHero, "On", "3"}, {"NPC", "Three", ""}, {kHero, "Home", "-1"}},
       {0, 2},
       {0, 2}},
      {"a page no answer leads to is not reached",
       {{"NPC", "Start", ""}, {kHero, "Home", "-1"}, {"NPC", "Lost", ""}, {kHero, "Out", "1"}},
       {0, 2},
       {0}},
      {"a blank answer's jump is not followed",
       {{"NPC", "Start", ""}, {kHero, "", "3"}, {"NPC", "Three", ""}},
       {0, 2},
       {0}},
      {"a hero line an answer jumps to is a page",
       {{"NPC", "Start", ""}, {kHero, "Go", "3"}, {kHero, "Said", "-1"}, {kHero, "More", "1"}},
       {0, 2},
       {0, 2}},
      {"a sixth answer is a page of its own, and offers the seventh",
       {{"NPC", "Start", ""},
        {kHero, "a", "-1"},
        {kHero, "b", "-1"},
        {kHero, "c", "-1"},
        {kHero, "d", "-1"},
        {kHero, "e", "-1"},
        {kHero, "f", "-1"},
        {kHero, "g", "-1"}},
       {0, 6},
       {0}},
      {"a jump to a line the module lacks reaches nothing",
       {{"NPC", "Start", ""}, {kHero, "Away", "3"}, {}, {"NPC", "Four", ""}},
       {0, 3},
       {0}},
      {"without a first line nothing is reached",
       {{}, {"NPC", "Two", ""}, {kHero, "Back", "2"}},
       {1},
       {}},
      {"the first line is a page even when it is the hero's",
       {{kHero, "Me", "2"}, {"NPC", "Two", ""}},
       {0, 1},
       {0}},
  };
  for (const WalkCase& c : cases) {
    const lines::Walk walk = lines::WalkModule(TableOf(c.lines));
    std::vector<std::int32_t> pages;
    // Compares the rows alone; the answers stored with each page are the subject of the first
    // test.
    for (const auto& [row, answers] : walk.pages) pages.push_back(row);
    EXPECT_EQ(pages, c.pages) << c.name;
    EXPECT_EQ(std::vector<std::int32_t>(walk.reached.begin(), walk.reached.end()), c.reached)
        << c.name;
  }
}

}  // namespace
