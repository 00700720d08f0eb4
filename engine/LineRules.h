#pragma once

#include <array>
#include <cstdint>
#include <string>

class ModuleTable;

// How one line of a module table reads: its text, the answers after it and where an answer
// leads. The game plays by these rules, and the editor's test of a module shows them.
namespace lines {

inline constexpr int kAnswers = 5;

bool IsHero(const std::string& face);

// Row + Offset; rows past the largest row number read as empty, like any row never written.
std::int32_t RowAfter(std::int32_t row, std::int32_t offset);

// The text of the line at Row as the story view shows it: templates expanded, bars as breaks.
std::string ShownText(const ModuleTable& table, std::int32_t row);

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
};
// "-1" ends the adventure, digits only jump to that line when it is above 0, a star opens the
// module named after it; anything else stays on the page.
Jump JumpOf(const std::string& go);

}  // namespace lines
