#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"

class ModuleTable;

// How one line of a module table reads: its text, the answers after it and where an answer
// leads. The game plays by these rules, and the editor's test of a module shows them.
namespace lines {

inline constexpr int kAnswers = 5;

// The Face of the hero's lines, which are the answers; and the one the editor writes for every
// other line, which names no one.
inline constexpr std::string_view kHeroFace = "Герой"_cp;
inline constexpr std::string_view kNobodyFace = "NPC";

bool IsHero(const std::string& face);

// Row + Offset; rows past the largest row number read as empty, like any row never written.
std::int32_t RowAfter(std::int32_t row, std::int32_t offset);

// A line is in the module when its number is written; a row without one is not read back.
bool IsPresent(const ModuleTable& table, std::int32_t row);

// A line's text as the story view shows it: templates expanded, bars as breaks; and the text of
// the line at Row so.
std::string ShownText(const std::string& text);
std::string ShownText(const ModuleTable& table, std::int32_t row);

// The caption of answer Number, 1 to 5, of Text: "N. " and the text with templates expanded.
std::string AnswerCaption(int number, const std::string& text);

// The answers to the line at Row: the run of hero lines after it, at most five, each as "N. "
// and its text with templates expanded; an empty text gives a blank answer.
std::array<std::string, kAnswers> AnswerCaptions(const ModuleTable& table, std::int32_t row);

// The number the line at Row has among the answers of its page were it the hero's: one more than
// the hero lines right before it, at most five.
int AnswerNumber(const ModuleTable& table, std::int32_t row);

// Where a Go cell leads the game.
struct Jump {
  enum Kind { kStay, kLine, kModule, kEnd };
  Kind kind = kStay;
  std::int32_t line = 0;  // for kLine, from 1
  std::string module;     // for kModule
  bool operator==(const Jump&) const = default;
};
// "-1" ends the adventure, digits only jump to that line when it is above 0, a star opens the
// module named after it; anything else stays on the page.
Jump JumpOf(const std::string& go);
// The Go cell that JumpOf reads as Jump: empty for staying (and for a line jump below line 1).
std::string GoOf(const Jump& jump);
// "#" and a name: the mark older modules wrote for a jump to another module, which the game does
// not follow. The editor reads it as the module jump it was meant as, and the checks ask for "*".
bool IsHashJump(const std::string& go);
// Where the author meant a Go to lead: as JumpOf reads it, but "#name" to the module name.
Jump MeantJumpOf(const std::string& go);

// What a Res cell does: a two-character code and its parameters, the whole cell trimmed; two
// parameters are separated by the first bar. The game carries out only the gold code.
struct Result {
  std::string code;   // empty for an empty cell
  std::string main;   // the parameter, or the first of two
  std::string extra;  // the second parameter, empty when there is none
  bool operator==(const Result&) const = default;

  bool IsGold() const;
  // The gold is drawn between the two parameters when the second is written, else it is main.
  bool IsRange() const { return !extra.empty(); }
  std::int32_t GoldLow() const;
  std::int32_t GoldHigh() const;
  // Whether the game may give gold by it: a gold code whose amount can come out above 0.
  bool MayPay() const;
};
inline constexpr std::string_view kGoldCode = "G+";
Result ResultOf(const std::string& res);
// The Res cell of a code and its parameters, as the line editor writes it: "|" and the extra
// parameter only when that is written.
std::string ResOf(const std::string& code, const std::string& main, const std::string& extra);

// Where picking the line at Row as an answer leads: its Go when it is the hero's; a line that is
// not the hero's leads nowhere, whatever its Go says.
Jump AnswerJump(const ModuleTable& table, std::int32_t row);

// One answer on a page: the hero line that is it, and where picking it leads.
struct Answer {
  int number = 0;        // its place on the page, from 1
  std::int32_t row = 0;  // the hero line
  bool blank = false;    // an empty text: shown as nothing, and a click on it does nothing
  Jump jump;             // nowhere for a blank answer
};

// The answers on the page of the line at Row: the run of hero lines after it, at most five, blank
// ones included so that each keeps its place.
std::vector<Answer> AnswersOf(const ModuleTable& table, std::int32_t row);

// How the player leaves a page: by an answer that leads on (a "-1" ends the adventure), at the
// campaign's end, which a page without answers is in the module the script plays last, or not at
// all. The game, the checks and the story map read a page's end by this one rule.
enum class WayOn { kLeads, kEnding, kStuck };
WayOn WayOnFrom(const std::vector<Answer>& answers, bool lastModule);

// A module read as its pages. The first line is a page, and so is every line that is not a hero's
// and every line an answer jumps to; a hero line that no page offers is a page of its own, since
// it cannot be seen as an answer. A page is reached when a player can see it: from the first line
// on, along the jumps of the answers that can be picked.
struct Walk {
  std::map<std::int32_t, std::vector<Answer>> pages;  // by row
  std::set<std::int32_t> reached;                     // rows of pages
};
Walk WalkModule(const ModuleTable& table);

}  // namespace lines
