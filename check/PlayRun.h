#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/PlayFiles.h"
#include "check/Playthroughs.h"
#include "engine/ModuleList.h"
#include "items/Items.h"
#include "platform/Cp1251.h"

// The parts of a run of playthroughs: what it reads first (Playthroughs.cpp), the playing on
// threads of their own (Playthrough.cpp), and the report of what the plays met (PlayReport.cpp).
namespace playthroughs {

inline std::string Utf8(std::string_view text) {
  return cp1251::ToUnicode(text).toStdString();
}

// What a run reads before it plays, the same for every playthrough and never changed while they
// play: the script, the language and the catalogue.
struct Campaign {
  GameFolder folder{std::filesystem::path()};
  std::string language;
  std::vector<std::string> script;
  TAllGameItems catalogue;

  std::int32_t LastScriptLine() const { return static_cast<std::int32_t>(script.size()) - 1; }
};

// Every line of every module file of the language, in the order of the report (module, row), with
// the index of its count.
struct LineIndex {
  struct Line {
    std::string module;  // its name, UTF-8
    std::string number;  // the Line cell, UTF-8
  };
  std::vector<Line> lines;
  // By the module's name as module_list::Key gives it, the index of each row's line or -1.
  std::unordered_map<std::string, std::vector<std::int32_t>> rows;

  const std::vector<std::int32_t>* RowsOf(const std::string& module) const {
    const auto found = rows.find(module_list::Key(module));
    return found == rows.end() ? nullptr : &found->second;
  }
};

enum class Verdict { kOn, kEnded, kStuck, kLooped };

const char* VerdictName(Verdict verdict);

class Playthrough;

// The results of playthroughs as counts only, so that a run of any length keeps the same size: a
// thread's share of a run, or the whole run once the shares are merged.
struct Tally {
  // When a result was first met: the playthrough's number in the run, then the order met in it.
  using Order = std::pair<std::int64_t, std::int64_t>;
  struct Message {
    std::string text;
    std::int64_t count = 0;
    Order first;
  };
  struct First {
    std::int64_t playthrough = 0;
    std::uint64_t seed = 0;
  };
  // How many playthroughs ended with each amount.
  using Amounts = std::map<std::int32_t, std::int64_t>;

  explicit Tally(std::size_t lines) : shown(lines, 0) {}

  std::int64_t played = 0;
  std::int64_t ended = 0;
  std::int64_t stuck = 0;
  std::int64_t looped = 0;
  std::int64_t paths = 0;
  std::optional<First> firstStuck;
  std::optional<First> firstLooped;
  std::vector<int> firstStuckAnswers;
  // By the line's index.
  std::vector<std::int64_t> shown;
  std::vector<Message> messages;
  Amounts gold;
  Amounts rubies;
  // Each line with the number of the playthrough it belongs to.
  std::vector<std::pair<std::int64_t, std::string>> trace;
  // The number of the playthrough being taken.
  std::int64_t playthrough = 0;

  // The lines a turn of Play showed and the messages it raised.
  void Take(const Playthrough& play);

  void Trace(std::string line) { trace.emplace_back(playthrough, std::move(line)); }

  // A playthrough over, as Verdict says.
  void Finish(const Playthrough& play, Verdict verdict, std::uint64_t seed);

  // Another share of the same run: the sum, with each first as the earlier of the two.
  void Merge(Tally&& other) {
    played += other.played;
    ended += other.ended;
    stuck += other.stuck;
    looped += other.looped;
    paths += other.paths;
    firstStuck = Earlier(firstStuck, other.firstStuck);
    firstLooped = Earlier(firstLooped, other.firstLooped);
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] += other.shown[i];
    for (Message& message : other.messages) {
      auto found = std::find_if(messages.begin(), messages.end(),
                                [&](const Message& m) { return m.text == message.text; });
      if (found == messages.end()) {
        messages.push_back(std::move(message));
      } else {
        found->count += message.count;
        found->first = std::min(found->first, message.first);
      }
    }
    for (const auto& [amount, count] : other.gold) gold[amount] += count;
    for (const auto& [amount, count] : other.rubies) rubies[amount] += count;
    std::move(other.trace.begin(), other.trace.end(), std::back_inserter(trace));
  }

  // After the merges: the messages and the trace in the order one thread playing the run from its
  // first playthrough to its last would have met them.
  void PutInOrder() {
    std::sort(messages.begin(), messages.end(),
              [](const Message& a, const Message& b) { return a.first < b.first; });
    std::stable_sort(trace.begin(), trace.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

 private:
  static std::optional<First> Earlier(const std::optional<First>& a,
                                      const std::optional<First>& b) {
    if (!a) return b;
    if (!b) return a;
    return a->playthrough <= b->playthrough ? a : b;
  }

  std::int64_t met_ = 0;
};

Campaign ReadCampaign(const GameFolder& folder);
// Every line of every module file of the language, read as the playthroughs will read them.
LineIndex ListModuleLines(const Campaign& campaign, play_files::Files& files);

// The playthroughs of Options at random, on threads of their own, with Played told how many are
// done now and then.
Tally PlayAtRandom(const Campaign& campaign, const LineIndex& index, std::uint64_t run,
                   const PlayOptions& options, const std::function<void(std::int64_t)>& played);
// Every answer of every line that can be shown, once.
void PlayEveryAnswer(const Campaign& campaign, const LineIndex& index, play_files::Files& files,
                     const PlayOptions& options, Tally& tally);

struct Words {
  const char* played;
  const char* ended;
  const char* stuck;
  const char* looped;
  const char* first;
  const char* paths;
  const char* answers;
  const char* lines;
  const char* never;
  const char* messages;
  const char* none;
  const char* gold;
  const char* rubies;
  const char* least;
  const char* median;
  const char* most;
  const char* of;
  char thousands;
};

extern const Words kRussian;
extern const Words kEnglish;

void PrintJson(const Tally& tally, const LineIndex& index, const PlayOptions& options,
               std::ostream& out);
void PrintText(const Tally& tally, const LineIndex& index, const PlayOptions& options,
               const Words& words, std::ostream& out);

// A whole number with its thousands set apart.
std::string Grouped(std::int64_t number, char thousands);

// "Сыграно 35 000 из 100 000…" on one line that each update writes over, once the run has taken
// longer than the options' delay; wiped at the end.
class ProgressLine {
 public:
  ProgressLine(std::ostream* out, const Words& words, std::int64_t total,
               std::chrono::milliseconds delay)
      : out_(out), words_(words), total_(total), due_(std::chrono::steady_clock::now() + delay) {}
  ~ProgressLine() {
    if (shown_) *out_ << "\r\033[K" << std::flush;
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Update(std::int64_t played) {
    if (out_ == nullptr || std::chrono::steady_clock::now() < due_) return;
    *out_ << '\r' << words_.played << ' ' << Grouped(played, words_.thousands) << ' ' << words_.of
          << ' ' << Grouped(total_, words_.thousands) << "\u2026" << std::flush;
    shown_ = true;
  }

 private:
  std::ostream* out_;
  const Words& words_;
  std::int64_t total_;
  std::chrono::steady_clock::time_point due_;
  bool shown_ = false;
};

}  // namespace playthroughs
