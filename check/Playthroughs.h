#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

class GameFolder;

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
