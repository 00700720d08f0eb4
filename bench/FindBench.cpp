// Найти все and Заменить во всех модулях over the generated campaign of 50 modules (or of as many
// as
// "--modules=N" says, given first), in the editor
// window, beside what they cannot do without: reading every module's bytes and counting the word's
// places in them, and for the replacement writing every file's bytes again and waiting for the
// disk. The word, "богатырь" in any case, stands about 500 times in each module.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/GeneratedCampaign.h"
#include "editor/FindPanel.h"
#include "editor/untFind.h"
#include "editor/untLDEMain.h"
#include "graphics/FontSubstitutes.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "texts/TextSearch.h"
#include "widgets/Application.h"

namespace {

GeneratedCampaign* campaign = nullptr;

const std::string& Word() {
  static const std::string word("богатырь"_cp);
  return word;
}

void BM_ReadAndCount(benchmark::State& state) {
  std::size_t places = 0;
  for (auto _ : state) {
    places = 0;
    for (const auto& module : campaign->modules())
      places += text_search::Find(files::ReadAll(module), Word(), {}).size();
  }
  state.counters["places"] = static_cast<double>(places);
}
BENCHMARK(BM_ReadAndCount)->Unit(benchmark::kMillisecond);

void BM_FindAll(benchmark::State& state) {
  TfrmFind& find = EditorWindow().Search->FindWindow();
  find.Edit1->setText(cp1251::ToUnicode(Word()));
  find.AllModules->setChecked(true);
  for (auto _ : state) {
    EditorWindow().Search->FindAll();
    QCoreApplication::processEvents();
  }
  state.counters["places"] = static_cast<double>(EditorWindow().Search->Places().size());
}
BENCHMARK(BM_FindAll)->Unit(benchmark::kMillisecond);

const std::string& Other() {
  static const std::string other("витязь"_cp);
  return other;
}

// Every module read, From replaced by To, and written back over itself with its fsync.
void ReplaceInEveryFile(const std::string& from, const std::string& to) {
  for (const auto& module : campaign->modules()) {
    const std::string bytes = text_search::Replace(files::ReadAll(module), from, to, {});
    const int fd = ::open(module.c_str(), O_WRONLY | O_TRUNC);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (!written || ::fsync(fd) != 0) throw std::runtime_error("write failed");
    ::close(fd);
  }
}

// The floor of the replacement: the word replaced by another and back, in turns.
void BM_ReadReplaceWrite(benchmark::State& state) {
  bool there = true;
  for (auto _ : state) {
    ReplaceInEveryFile(there ? Word() : Other(), there ? Other() : Word());
    there = !there;
  }
  if (!there) ReplaceInEveryFile(Other(), Word());
}
BENCHMARK(BM_ReadReplaceWrite)->Unit(benchmark::kMillisecond);

// The word replaced by another and back, in turns, in every module, as the author does it: Найти
// все first, untimed with 1 as the argument, then Заменить во всех модулях, which takes its places.
void ReplaceAll(benchmark::State* state, const std::string& from, const std::string& to) {
  TfrmFind& find = EditorWindow().Search->FindWindow();
  find.Edit1->setText(cp1251::ToUnicode(from));
  find.Edit2->setText(cp1251::ToUnicode(to));
  find.AllModules->setChecked(true);
  const bool findUntimed = state != nullptr && state->range(0) == 1;
  if (findUntimed) state->PauseTiming();
  EditorWindow().Search->FindAll();
  QCoreApplication::processEvents();
  if (findUntimed) state->ResumeTiming();
  EditorWindow().Search->ReplaceAll();
  QCoreApplication::processEvents();
}

// With 0, Найти все and the replace; with 1, the replace alone.
void BM_ReplaceAll(benchmark::State& state) {
  bool there = true;
  for (auto _ : state) {
    ReplaceAll(&state, there ? Word() : Other(), there ? Other() : Word());
    there = !there;
  }
  if (!there) ReplaceAll(nullptr, Other(), Word());
}
BENCHMARK(BM_ReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every question is answered with its first button.
class AgreeingServices : public Services {
 public:
  std::size_t Ask(const Box&, const std::vector<std::string>&) override { return 0; }
  void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  // "--modules=N" and "--text=LENGTH" first: the campaign of N modules instead of 50, its NPC
  // lines' texts of about LENGTH characters instead of 200.
  int modules = GeneratedCampaign::kModules;
  std::size_t length = 200;
  while (argc > 1 && std::string_view(argv[1]).starts_with("--") &&
         (std::string_view(argv[1]).starts_with("--modules=") ||
          std::string_view(argv[1]).starts_with("--text="))) {
    const std::string_view option(argv[1]);
    const std::size_t value = option.find('=') + 1;
    if (option.starts_with("--modules=")) modules = std::atoi(argv[1] + value);
    if (option.starts_with("--text="))
      length = static_cast<std::size_t>(std::atoi(argv[1] + value));
    std::copy(argv + 2, argv + argc, argv + 1);
    --argc;
  }
  GeneratedCampaign generated(modules, length);
  campaign = &generated;
  AgreeingServices agreeing;
  InstallServices(&agreeing);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallServices(nullptr);
  return 0;
}
