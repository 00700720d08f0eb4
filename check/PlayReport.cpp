// What a run of playthroughs met, as text or JSON.
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>
#include "check/Findings.h"
#include "check/PlayFiles.h"
#include "check/PlayRun.h"
#include "check/Playthroughs.h"
#include "engine/Game.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "engine/ScreenNumbers.h"
#include "engine/Settings.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace fs = std::filesystem;

namespace playthroughs {
namespace {

// Min and max are amounts that playthroughs really ended with. The median may lie halfway between
// two of them, so it alone is a double.
struct Spread {
  std::int32_t min = 0;
  double median = 0;
  std::int32_t max = 0;
};

// Works on the counts as they stand, without listing every playthrough: the map is ordered by
// amount, so adding up counts finds any place. With {10: 2, 50: 1, 90: 1} the total is 4, the
// middle places are 1 and 2, holding 10 and 50, and the median is 30. An empty map has no first or
// last entry to read, hence the early return.
std::optional<Spread> SpreadOf(const Tally::Amounts& amounts) {
  if (amounts.empty()) return std::nullopt;
  std::int64_t total = 0;
  for (const auto& entry : amounts) total += entry.second;
  // The amount at place Place of all of them in order, counted from 0.
  const auto at = [&](std::int64_t place) {
    // Place shrinks by each count passed over, so it is always relative to the current entry. In
    // the example above, place 2 passes the two 10s, becomes 0 and stops at 50.
    for (const auto& [amount, count] : amounts) {
      if (place < count) return amount;
      place -= count;
    }
    return amounts.rbegin()->first;
  };
  // Counted from 0, the single middle of an odd total: 2 of 5. For an even total it is the upper
  // of the two middles, so mid - 1 is the lower; the total is then at least 2, and mid - 1 is not
  // negative.
  const std::int64_t mid = total / 2;
  // In doubles: the sum of two large amounts does not fit their type.
  const double median =
      total % 2 == 1 ? at(mid)
                     : (static_cast<double>(at(mid - 1)) + static_cast<double>(at(mid))) / 2.0;
  return Spread{amounts.begin()->first, median, amounts.rbegin()->first};
}

// A stream drops trailing zeros, so 30.0 is written as 30 and 30.5 as 30.5, where std::to_string
// would give 30.000000.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The indexes of the lines as reported: never shown first; by module and row within each part.
std::vector<std::size_t> SortedLines(const Tally& tally) {
  std::vector<std::size_t> lines(tally.shown.size());
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = i;
  // The partition has to be the stable one: the indexes start in module and row order, and both
  // parts must keep it. Shown counts of 3, 0, 5, 0 give the order 1, 3, 0, 2.
  std::stable_partition(lines.begin(), lines.end(),
                        [&](std::size_t line) { return tally.shown[line] == 0; });
  return lines;
}

}  // namespace

// Expects a tally already merged and put in order, since messages and trace are written as they
// lie. The paths and the stuck answers appear only when every answer is played, the trace only
// when the options ask for it.
void PrintJson(const Tally& tally, const LineIndex& index, const PlayOptions& options,
               std::ostream& out) {
  // The kept seeds are in playthrough order, so the front one is the earliest. The result is text
  // so that a missing seed can be written as a bare null.
  const auto seed = [](const std::vector<Tally::Wrong>& seeds) {
    return seeds.empty() ? std::string("null") : std::to_string(seeds.front().seed);
  };
  out << "{\"played\": " << tally.played << ", \"ended\": " << tally.ended
      << ", \"stuck\": " << tally.stuck << ", \"looped\": " << tally.looped
      << ", \"first_stuck_seed\": " << seed(tally.stuckSeeds)
      << ", \"first_looped_seed\": " << seed(tally.loopedSeeds);
  if (options.everyAnswer) {
    out << ", \"paths\": " << tally.paths << ", \"first_stuck_answers\": [";
    for (std::size_t i = 0; i < tally.firstStuckAnswers.size(); ++i) {
      out << (i ? ", " : "") << tally.firstStuckAnswers[i];
    }
    out << "]";
  }
  out << ",\n \"lines\": [";
  bool first = true;
  for (const std::size_t i : SortedLines(tally)) {
    const LineIndex::Line& line = index.lines[i];
    // An empty cell has to take the quoted branch: written bare, it would leave nothing after the
    // colon.
    const bool digits = !line.number.empty() && IsAllDigits(line.number);
    out << (first ? "\n  " : ",\n  ") << "{\"module\": " << check::JsonQuote(line.module)
        << ", \"line\": " << (digits ? line.number : check::JsonQuote(line.number))
        << ", \"shown\": " << tally.shown[i] << "}";
    first = false;
  }
  out << "],\n \"messages\": [";
  first = true;
  for (const Tally::Message& message : tally.messages) {
    out << (first ? "\n  " : ",\n  ") << "{\"text\": " << check::JsonQuote(message.text)
        << ", \"count\": " << message.count << "}";
    first = false;
  }
  out << "]";
  // The first pair is spelled out so that the list's type can be deduced from it. The pairs hold
  // pointers, which spares copying the maps.
  for (const auto& [name, values] : {std::pair{"gold", &tally.gold}, {"rubies", &tally.rubies}}) {
    out << ",\n \"" << name << "\": ";
    if (const auto spread = SpreadOf(*values)) {
      out << "{\"min\": " << spread->min << ", \"median\": " << Number(spread->median)
          << ", \"max\": " << spread->max << "}";
    } else {
      out << "null";
    }
  }
  if (options.trace) {
    out << ",\n \"trace\": [";
    for (std::size_t i = 0; i < tally.trace.size(); ++i) {
      out << (i ? ",\n  " : "\n  ") << check::JsonQuote(tally.trace[i].second);
    }
    out << "]";
  }
  out << "}\n";
}

// The strings are matched to the fields of Words by position alone, and nearly all have the same
// type, so a swapped pair would compile and mislabel the report. Both languages must follow the
// order of the struct.
const Words kRussian{"Сыграно",
                     "дошли до конца",
                     "застряли",
                     "зациклились",
                     "первое",
                     "путей",
                     "ответы",
                     "Строки (модуль, строка, показана раз):",
                     "не показана ни разу",
                     "Сообщения:",
                     "нет",
                     "Золото в конце",
                     "Рубины в конце",
                     "меньше всего",
                     "медиана",
                     "больше всего",
                     "из",
                     ' '};

const Words kEnglish{"Played",
                     "ended",
                     "stuck",
                     "looped",
                     "first",
                     "paths",
                     "answers",
                     "Lines (module, line, times shown):",
                     "never shown",
                     "Messages:",
                     "none",
                     "Gold at the end",
                     "Rubies at the end",
                     "least",
                     "median",
                     "most",
                     "of",
                     ','};

// Unlike the JSON, the trace comes first and is written whenever the tally holds one, without
// asking the options.
void PrintText(const Tally& tally, const LineIndex& index, const PlayOptions& options,
               const Words& w, std::ostream& out) {
  for (const auto& line : tally.trace) out << line.second << '\n';
  // Gives, for example, " (first: --seed 7, answers: 1 3)", or nothing when no playthrough went
  // wrong. Answers are kept for the first stuck playthrough only, so the looped call passes false.
  const auto first = [&](const std::vector<Tally::Wrong>& seeds, bool stuck) {
    if (seeds.empty()) return std::string();
    std::string text =
        std::string(" (") + w.first + ": --seed " + std::to_string(seeds.front().seed);
    if (stuck && options.everyAnswer) {
      text += std::string(", ") + w.answers + ":";
      for (const int n : tally.firstStuckAnswers) text += " " + std::to_string(n);
    }
    return text + ")";
  };
  out << w.played << ": " << tally.played;
  if (options.everyAnswer) out << " (" << w.paths << ": " << tally.paths << ")";
  out << "; " << w.ended << ": " << tally.ended << "; " << w.stuck << ": " << tally.stuck
      << first(tally.stuckSeeds, true) << "; " << w.looped << ": " << tally.looped
      << first(tally.loopedSeeds, false) << '\n';
  out << w.lines << '\n';
  // Columns by characters, not bytes: module names may be Cyrillic.
  const auto width = [](const std::string& utf8) {
    // Counts the bytes that begin a character: in UTF-8 every further byte has 10 as its top bits.
    // A two-letter Cyrillic name is four bytes and counts as 2.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
  };
  std::size_t moduleWidth = 0;
  std::size_t numberWidth = 0;
  // The widths must cover every line before any is printed: the padding below is an unsigned
  // subtraction, which would wrap to a huge length for a line wider than its column.
  for (const LineIndex::Line& line : index.lines) {
    moduleWidth = std::max(moduleWidth, width(line.module));
    numberWidth = std::max(numberWidth, width(line.number));
  }
  for (const std::size_t i : SortedLines(tally)) {
    const LineIndex::Line& line = index.lines[i];
    const std::int64_t shown = tally.shown[i];
    // Names are padded on the right and numbers on the left, so the numbers line up at their last
    // digit.
    out << "  " << line.module << std::string(moduleWidth - width(line.module) + 2, ' ')
        << std::string(numberWidth - width(line.number), ' ') << line.number << "  " << shown
        << (shown == 0 ? std::string("  (") + w.never + ")" : std::string()) << '\n';
  }
  out << w.messages;
  if (tally.messages.empty()) out << ' ' << w.none;
  out << '\n';
  for (const Tally::Message& message : tally.messages) {
    out << "  " << message.count << "x  " << message.text << '\n';
  }
  for (const auto& [name, values] : {std::pair{w.gold, &tally.gold}, {w.rubies, &tally.rubies}}) {
    out << name << ": ";
    if (const auto spread = SpreadOf(*values)) {
      out << w.least << ' ' << spread->min << ", " << w.median << ' ' << Number(spread->median)
          << ", " << w.most << ' ' << spread->max << '\n';
    } else {
      out << w.none << '\n';
    }
  }
}

// A whole number with its thousands set apart.
std::string Grouped(std::int64_t number, char thousands) {
  std::string digits = std::to_string(number);
  // Goes from the right, so an insertion never shifts the places still to come: 1234567 becomes
  // 1234,567 and then 1,234,567. The index is signed because two digits start it at -1, and
  // stopping at 0 keeps 123 free of a leading separator.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, thousands);
  }
  return digits;
}

}  // namespace playthroughs
