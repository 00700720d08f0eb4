// Whole playthroughs by the checker, of the demo campaign and of the generated one of 50 modules of
// 251 lines, on one thread and on every core; and what one turn of them costs beside the model's
// own turn in PlaybackBench.cpp: a turn here adds the choice, the state compared before and after,
// and the tally of the lines shown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/GeneratedCampaign.h"
#include "check/Playthroughs.h"
#include "platform/GameFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDemoPlaythroughs = 1000;
// Each of them ends the campaign, in about five hundred answers.
constexpr int kCampaignPlaythroughs = 100;

// A copy of the demo as the current directory.
class DemoFolder {
 public:
  DemoFolder() {
    std::string pattern = "/tmp/skaz-play-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::copy(SKAZ_DEMO_FOLDER, folder_, fs::copy_options::recursive);
    previous_ = fs::current_path();
    fs::current_path(folder_);
    InstallGameFolder(GameFolder::Current());
  }
  ~DemoFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

 private:
  fs::path folder_;
  fs::path previous_;
};

// The turns the same playthroughs take, counted from their trace.
std::int64_t TurnsOf(PlayOptions options) {
  options.trace = true;
  std::ostringstream out;
  RunPlaythroughs(ProgramGameFolder(), options, out);
  std::istringstream lines(out.str());
  std::int64_t turns = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("turn ", 0) == 0) ++turns;
  }
  return turns;
}

// Count playthroughs on the threads of the benchmark's argument, 0 for one a core, with the time of
// one answer and the number of answers of a playthrough.
void Playthroughs(benchmark::State& state, int count) {
  PlayOptions options;
  options.count = count;
  const std::int64_t turns = TurnsOf(options);
  options.jobs = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(RunPlaythroughs(ProgramGameFolder(), options, out));
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["turn"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["turns_per_playthrough"] = static_cast<double>(turns) / static_cast<double>(count);
}

void BM_DemoPlaythroughs(benchmark::State& state) {
  DemoFolder folder;
  Playthroughs(state, kDemoPlaythroughs);
}
BENCHMARK(BM_DemoPlaythroughs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CampaignPlaythroughs(benchmark::State& state) {
  GeneratedCampaign folder;
  Playthroughs(state, kCampaignPlaythroughs);
}
BENCHMARK(BM_CampaignPlaythroughs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoEveryAnswer(benchmark::State& state) {
  DemoFolder folder;
  PlayOptions options;
  options.everyAnswer = true;
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(RunPlaythroughs(ProgramGameFolder(), options, out));
  }
}
BENCHMARK(BM_DemoEveryAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
