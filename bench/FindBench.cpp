// Найти все and Заменить во всех модулях over the generated campaign of 50 modules, in the editor
// window, beside what they cannot do without: reading every module's bytes and counting the word's
// places in them, and for the replacement writing every file's bytes again and waiting for the
// disk. The word, "богатырь" in any case, stands about 500 times in each module.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <stdexcept>
#include <string>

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

// The word replaced by another and back, in turns, in every module.
void ReplaceAll(const std::string& from, const std::string& to) {
  TfrmFind& find = EditorWindow().Search->FindWindow();
  find.Edit1->setText(cp1251::ToUnicode(from));
  find.Edit2->setText(cp1251::ToUnicode(to));
  find.AllModules->setChecked(true);
  EditorWindow().Search->ReplaceAll();
  QCoreApplication::processEvents();
}

void BM_ReplaceAll(benchmark::State& state) {
  bool there = true;
  for (auto _ : state) {
    ReplaceAll(there ? Word() : Other(), there ? Other() : Word());
    there = !there;
  }
  if (!there) ReplaceAll(Other(), Word());
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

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
  GeneratedCampaign generated;
  campaign = &generated;
  AgreeingServices agreeing;
  InstallServices(&agreeing);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallServices(nullptr);
  return 0;
}
