// The story map of a full module: 251 pages with five answers each, built from the table, laid out
// by Graphviz and drawn, as the editor does after each change of a large table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "editor/ModuleDocument.h"
#include "editor/StoryMapLayout.h"
#include "editor/StoryMapModel.h"
#include "editor/StoryMapView.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"

namespace {

constexpr int kPages = 251;
constexpr int kAnswers = 5;

// Each page's answers lead one to five pages on, the last pages' to the end of the adventure.
ModuleTable BigModule() {
  ModuleTable table;
  table.SetRowCount(kPages * (kAnswers + 1));
  std::int32_t row = 0;
  for (int page = 0; page < kPages; ++page) {
    const std::int32_t pageRow = row;
    table.SetCell(ModuleTable::kLine, row, std::to_string(row + 1));
    table.SetCell(ModuleTable::kFace, row, "NPC");
    table.SetCell(ModuleTable::kText, row,
                  std::string("Тропа уходит в чащу, где шумят старые ели"_cp));
    ++row;
    for (int k = 1; k <= kAnswers; ++k, ++row) {
      const int target = page + k;
      table.SetCell(ModuleTable::kLine, row, std::to_string(row + 1));
      table.SetCell(ModuleTable::kFace, row, std::string("Герой"_cp));
      table.SetCell(ModuleTable::kText, row, std::string("Пойти дальше "_cp) + std::to_string(k));
      table.SetCell(ModuleTable::kGo, row,
                    target < kPages ? std::to_string(pageRow + 1 + k * (kAnswers + 1)) : "-1");
    }
  }
  return table;
}

void BM_MapBuild(benchmark::State& state) {
  const ModuleTable table = BigModule();
  for (auto _ : state) benchmark::DoNotOptimize(story_map::Build(table, {}, false));
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond);

void BM_MapLayout(benchmark::State& state) {
  const ModuleTable table = BigModule();
  const story_map::Graph graph = story_map::Build(table, {}, false);
  const std::vector<QSizeF> sizes(graph.nodes.size(), QSizeF(200, 24));
  for (auto _ : state) benchmark::DoNotOptimize(story_map::Lay(graph, sizes, 9));
}
BENCHMARK(BM_MapLayout)->Unit(benchmark::kMillisecond);

// What the author waits for: the table read, the boxes measured, laid out, put on the scene and
// painted once in the view's size.
void BM_MapLayOutAndDraw(benchmark::State& state) {
  ModuleTable table = BigModule();
  const ModuleDocument document(table);
  StoryMapView view(document);
  view.resize(600, 500);
  QImage image(view.size(), QImage::Format_ARGB32);
  for (auto _ : state) {
    view.SetFindings({});
    view.Settle();
    QPainter painter(&image);
    view.render(&painter);
  }
  state.counters["boxes"] = static_cast<double>(view.graph().nodes.size());
  state.counters["arrows"] = static_cast<double>(view.graph().edges.size());
}
BENCHMARK(BM_MapLayOutAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
