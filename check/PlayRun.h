#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <stop_token>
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
    std::string module;             // its name, UTF-8
    std::string number;             // the Line cell, UTF-8
    std::int32_t moduleNumber = 0;  // in Modules
    std::int32_t row = 0;
  };
  struct Module {
    std::string name;  // cp1251, as the module lister names it
    // By row, the index of its line or -1.
    std::vector<std::int32_t> rows;
  };
  std::vector<Line> lines;
  std::vector<Module> modules;
  // By the module's name as module_list::Key gives it, its number in Modules.
  std::unordered_map<std::string, std::int32_t> numbers;

  // The number of the module a script line or a jump names, or -1.
  std::int32_t NumberOf(const std::string& module) const {
    const auto found = numbers.find(module_list::Key(module));
    return found == numbers.end() ? -1 : found->second;
  }
};

enum class Verdict { kOn, kEnded, kStuck, kLooped };

const char* VerdictName(Verdict verdict);

class Playthrough;

// The results of playthroughs as counts only, so that a run of any length keeps the same size: a
// thread's share of a run, or the whole run once the shares are merged. Of the playthroughs that
// got stuck or looped, only the first kKeptSeeds of each are kept.
struct Tally {
  // When a result was first met: the playthrough's number in the run, then the order met in it.
  using Order = std::pair<std::int64_t, std::int64_t>;
  struct Message {
    std::string text;
    std::int64_t count = 0;
    Order first;
  };
  // A playthrough that got stuck or looped, and where it was then.
  struct Wrong {
    std::int64_t playthrough = 0;
    std::uint64_t seed = 0;
    std::string module;     // cp1251, as the script or a jump named it
    std::int32_t row = -1;  // the page's row in it; -1 on an encounter page
    std::string encounter;  // cp1251: the event of that encounter page
    std::int32_t turns = 0;
  };
  // How many playthroughs ended with each amount.
  using Amounts = std::map<std::int32_t, std::int64_t>;

  static constexpr std::size_t kKeptSeeds = 100;

  explicit Tally(const LineIndex& index)
      : shown(index.lines.size(), 0),
        reached(index.lines.size(), 0),
        endedOn(index.lines.size(), 0),
        modulePlayed(index.modules.size(), 0),
        endedByAnswer(index.modules.size(), 0),
        index_(&index),
        lineSeen_(index.lines.size(), -1),
        moduleSeen_(index.modules.size(), -1) {}

  std::int64_t played = 0;
  std::int64_t ended = 0;
  std::int64_t stuck = 0;
  std::int64_t looped = 0;
  std::int64_t paths = 0;
  // The first of each, in the order of the playthroughs.
  std::vector<Wrong> stuckSeeds;
  std::vector<Wrong> loopedSeeds;
  std::vector<int> firstStuckAnswers;
  // By the line's index: the times it was shown, the playthroughs that showed it, and those that
  // ended on it, a page without answers.
  std::vector<std::int64_t> shown;
  std::vector<std::int64_t> reached;
  std::vector<std::int64_t> endedOn;
  // By the module's number: the playthroughs that showed a line of it, and those that ended by
  // an ending answer of it.
  std::vector<std::int64_t> modulePlayed;
  std::vector<std::int64_t> endedByAnswer;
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

  // Another share of the same run: the sum, with the first seeds the earliest of the two.
  void Merge(Tally&& other) {
    played += other.played;
    ended += other.ended;
    stuck += other.stuck;
    looped += other.looped;
    paths += other.paths;
    MergeSeeds(stuckSeeds, std::move(other.stuckSeeds));
    MergeSeeds(loopedSeeds, std::move(other.loopedSeeds));
    Add(shown, other.shown);
    Add(reached, other.reached);
    Add(endedOn, other.endedOn);
    Add(modulePlayed, other.modulePlayed);
    Add(endedByAnswer, other.endedByAnswer);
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
  static void Add(std::vector<std::int64_t>& sum, const std::vector<std::int64_t>& other) {
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += other[i];
  }
  static void MergeSeeds(std::vector<Wrong>& seeds, std::vector<Wrong>&& other) {
    std::move(other.begin(), other.end(), std::back_inserter(seeds));
    std::sort(seeds.begin(), seeds.end(),
              [](const Wrong& a, const Wrong& b) { return a.playthrough < b.playthrough; });
    if (seeds.size() > kKeptSeeds) seeds.resize(kKeptSeeds);
  }
  static void Keep(std::vector<Wrong>& seeds, Wrong wrong) {
    if (seeds.size() < kKeptSeeds) seeds.push_back(std::move(wrong));
  }

  const LineIndex* index_;
  // By line and by module, the playthrough that showed it last, so that each counts once in
  // Reached and ModulePlayed.
  std::vector<std::int64_t> lineSeen_;
  std::vector<std::int64_t> moduleSeen_;
  std::int64_t met_ = 0;
};

Campaign ReadCampaign(const GameFolder& folder);
// Every line of every module file of the language, read as the playthroughs will read them.
LineIndex ListModuleLines(const Campaign& campaign, play_files::Files& files);

// The playthroughs of Options at random, on threads of their own, with Played told how many are
// done now and then.
// A stop requested ends each thread between two answers; the tally then holds fewer than the
// options' count.
Tally PlayAtRandom(const Campaign& campaign, const LineIndex& index, std::uint64_t run,
                   const PlayOptions& options, const std::function<void(std::int64_t)>& played,
                   const std::stop_token& stop = {});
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
