// The story map of a full module: 251 pages with five answers each, built from the table, laid out
// by Graphviz and drawn, as the editor does after each change of a large table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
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

// Each page's answers lead one to five pages on, the last pages' to the end of the adventure; with
// Back, each page's last answer leads back to line 1 instead.
ModuleTable BigModule(bool back = false) {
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
      const std::string go = back && k == kAnswers ? "1"
                             : target < kPages ? std::to_string(pageRow + 1 + k * (kAnswers + 1))
                                               : "-1";
      table.SetCell(ModuleTable::kGo, row, go);
    }
  }
  return table;
}

// The shape the generated bench campaign had before a player could finish it, and the worst a
// module of 251 lines gives the map: an NPC line and two answers, one on to the next NPC line, one
// back to line 1, the last answers ending the module. The arrows back run over every rank between,
// which is what costs Graphviz most. With Length, each NPC line's text is that long.
ModuleTable BackToFirstModule(std::int32_t lines, std::size_t length = 0) {
  ModuleTable table;
  table.SetRowCount(lines);
  for (std::int32_t row = 0; row < lines; ++row) {
    const std::int32_t line = row + 1;
    const bool hero = line % 3 != 1;
    table.SetCell(ModuleTable::kLine, row, std::to_string(line));
    table.SetCell(ModuleTable::kFace, row, hero ? std::string("Герой"_cp) : std::string("NPC"));
    std::string text = hero ? std::string("Ответ героя "_cp) + std::to_string(line)
                            : std::string("Богатырь идёт лесом "_cp) + std::to_string(line);
    while (!hero && text.size() < length) text += std::string(" и {идёт|едет} дальше"_cp);
    if (!hero && length > 0) text.resize(length);
    table.SetCell(ModuleTable::kText, row, text);
    if (!hero) continue;
    const bool last = line + 3 > lines;
    table.SetCell(ModuleTable::kGo, row,
                  last            ? "-1"
                  : line % 3 == 2 ? std::to_string(line + 2)
                                  : "1");
  }
  return table;
}

void BM_MapLayoutBackArrows(benchmark::State& state) {
  const ModuleTable table = BackToFirstModule(static_cast<std::int32_t>(state.range(0)));
  const story_map::Graph graph = story_map::Build(table, {}, false);
  const std::vector<QSizeF> sizes(graph.nodes.size(), QSizeF(120, 40));
  for (auto _ : state) benchmark::DoNotOptimize(story_map::Lay(graph, sizes, 9));
  state.counters["boxes"] = static_cast<double>(graph.nodes.size());
  state.counters["arrows"] = static_cast<double>(graph.edges.size());
}
BENCHMARK(BM_MapLayoutBackArrows)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(251)
    ->Unit(benchmark::kMillisecond);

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

// The same with every page's last answer back to line 1: the most boxes and the longest arrows.
void BM_MapLayoutManyBackArrows(benchmark::State& state) {
  const ModuleTable table = BigModule(true);
  const story_map::Graph graph = story_map::Build(table, {}, false);
  const std::vector<QSizeF> sizes(graph.nodes.size(), QSizeF(200, 24));
  for (auto _ : state) benchmark::DoNotOptimize(story_map::Lay(graph, sizes, 9));
}
BENCHMARK(BM_MapLayoutManyBackArrows)->Unit(benchmark::kMillisecond);

// What the author waits for: the table read, the boxes measured, laid out, put on the scene and
// painted once in the view's size. With 1, on the campaign's shape of 2,000-character texts.
void BM_MapLayOutAndDraw(benchmark::State& state) {
  ModuleTable table = state.range(0) == 0 ? BigModule() : BackToFirstModule(251, 2000);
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
BENCHMARK(BM_MapLayOutAndDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A change of one text on the largest module until the map shows it, the event loop running as in
// the editor. The interface thread's part is the CPU column (the rows copied, the old items freed
// and the new ones taken in); the real time adds the follow delay, and the graph, its layout and
// its items made apart. With 0, on the pages of five answers; with 1, on the campaign's shape;
// with 2, on that shape of 2,000-character texts.
void BM_MapFollowsAChange(benchmark::State& state) {
  ModuleTable table = state.range(0) == 0   ? BigModule(true)
                      : state.range(0) == 1 ? BackToFirstModule(251)
                                            : BackToFirstModule(251, 2000);
  const ModuleDocument document(table);
  StoryMapView view(document);
  view.resize(600, 500);
  view.Settle();
  int change = 0;
  for (auto _ : state) {
    const int shown = view.Shown();
    table.SetCell(ModuleTable::kText, 0, std::string("Начало "_cp) + std::to_string(++change));
    while (view.Shown() == shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
  }
  state.counters["boxes"] = static_cast<double>(view.graph().nodes.size());
  state.counters["arrows"] = static_cast<double>(view.graph().edges.size());
}
BENCHMARK(BM_MapFollowsAChange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
