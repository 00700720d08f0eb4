#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

class GameFolder;

namespace playthroughs {
struct Campaign;
}

// Whole campaigns played by the game's own rules, without a window, for an author who wants to
// know whether every path ends and which lines are never reached.
struct PlayOptions {
  std::int32_t count = 1;         // --play N
  std::uint64_t seed = 20261222;  // --seed S; the same seed plays the same campaigns
  bool everyAnswer = false;       // --all: every answer of every line that can be shown, once
  bool trace = false;             // --trace: each turn printed
  bool json = false;              // --json
  // --jobs N: the threads that play, each its own playthroughs; 0 for one a core. The results
  // are those of one thread, whatever the number.
  std::int32_t jobs = 0;
  // A playthrough still going after this many answers is taken for a loop without an end.
  std::int32_t turnLimit = 10000;
  // How long a run of random playthroughs goes before it shows its progress.
  std::chrono::milliseconds progressDelay{1000};
};

// Plays the campaign of Folder and prints the results
// to Out; a long run of random playthroughs tells how far it has got on one line of Progress,
// unless the results are JSON. Returns the program's exit code: 0, or 1 when a playthrough got
// stuck or looped.
int RunPlaythroughs(const GameFolder& folder, const PlayOptions& options, std::ostream& out,
                    std::ostream* progress = nullptr);

// What random playthroughs showed of a campaign, place by place: the counts the editor colours its
// maps by, and the playthroughs that went wrong, to be played again.
struct PlayCounts {
  struct Line {
    std::int32_t row = 0;
    std::string number;      // cp1251: the Line cell
    std::int64_t shown = 0;  // the playthroughs that showed it, as a page or as an answer
    std::int64_t ended = 0;  // the playthroughs that ended on it, a page without answers
  };
  struct Module {
    std::string name;                // cp1251, as the module lister names it
    std::int64_t played = 0;         // the playthroughs that showed a line of it
    std::int64_t endedByAnswer = 0;  // those that ended by an ending answer "-1" of it
    std::vector<Line> lines;         // by row

    // The line of Row, or null.
    const Line* AtRow(std::int32_t row) const;
  };
  // A playthrough that got stuck or looped, and where it was when it did.
  struct Seed {
    std::uint64_t seed = 0;
    std::string module;     // cp1251, as the script or a jump named it
    std::int32_t row = -1;  // the page's row, from 0; -1 on an encounter page
    std::string encounter;  // cp1251: that encounter page's event
    std::int32_t turns = 0;
  };

  std::int64_t played = 0;
  std::int64_t ended = 0;
  std::int64_t stuck = 0;
  std::int64_t looped = 0;
  // Every module of the language folder, in the order of the report.
  std::vector<Module> modules;
  // The first of each, up to kKeptSeeds, in the order of the playthroughs.
  std::vector<Seed> stuckSeeds;
  std::vector<Seed> loopedSeeds;

  // The module a script line or a jump names, by the game's rule of names; null for one without
  // a file.
  const Module* Of(const std::string& name) const;

 private:
  friend class CampaignPlays;
  std::unordered_map<std::string, std::size_t> numbers_;
};

// The campaign of a game folder read for random playthroughs, which may then be played on another
// thread, as the editor does apart from its window.
class CampaignPlays {
 public:
  // How many of the playthroughs that got stuck, and of those that looped, are kept.
  static const std::size_t kKeptSeeds;

  // Reads the script and the catalogue, and the game's texts into the program's tables: made on
  // the thread that may write those tables.
  explicit CampaignPlays(const GameFolder& folder);
  ~CampaignPlays();
  CampaignPlays(const CampaignPlays&) = delete;
  CampaignPlays& operator=(const CampaignPlays&) = delete;

  // The random playthroughs of Options (its count, seed, jobs and turn limit), as --play plays
  // them; Played is told from the calling thread how many are done, now and then. None when Stop
  // was requested before every one was played: each thread stops between two answers.
  std::optional<PlayCounts> Play(const PlayOptions& options, const std::stop_token& stop,
                                 const std::function<void(std::int64_t)>& played) const;

 private:
  std::unique_ptr<playthroughs::Campaign> campaign_;
};
