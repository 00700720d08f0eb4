// The checker's findings over a campaign of 50 modules of 251 lines, beside reading the same
// files once as the game reads them: the checker parses every file once and measures every text,
// and should stay within three times the reading.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <vector>

#include "bench/GeneratedCampaign.h"
#include "check/Checker.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "platform/Files.h"
#include "platform/GameFolder.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

GeneratedCampaign* campaign = nullptr;

// The files read once as the game reads them: the script's lines and each module into a table.
void BM_ReadFilesOnce(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(files::LoadLines("init.txt"));
    for (const fs::path& module : campaign->modules()) {
      ModuleTable table;
      module_file::ReadLines(profile::ProfileReader::FromFile(module), module_file::kPlayerLines,
                             table);
      benchmark::DoNotOptimize(table.RowCount());
    }
  }
}
BENCHMARK(BM_ReadFilesOnce)->Unit(benchmark::kMillisecond);

// Only the bytes, for scale.
void BM_ReadBytesOnce(benchmark::State& state) {
  for (auto _ : state) {
    for (const fs::path& module : campaign->modules()) {
      benchmark::DoNotOptimize(files::ReadAll(module));
    }
  }
}
BENCHMARK(BM_ReadBytesOnce)->Unit(benchmark::kMillisecond);

void BM_CheckCampaign(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<check::Finding> findings = check::CheckCampaign(ProgramGameFolder());
    if (!findings.empty()) {
      state.SkipWithError((findings[0].file + " " + findings[0].code).c_str());
      break;
    }
  }
}
BENCHMARK(BM_CheckCampaign)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  GeneratedCampaign folder;
  campaign = &folder;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
