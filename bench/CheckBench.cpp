// The checker's findings over a campaign of 50 modules of 251 lines, beside reading the same
// files once as the game reads them: the checker parses every file once and measures every text,
// and should stay within three times the reading.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "tools/check/Checker.h"

namespace fs = std::filesystem;

namespace {

constexpr int kModules = 50;
constexpr int kLines = module_file::kEditorLines;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// An NPC line of about 200 characters, then two hero answers: one on to the next NPC line, one
// back to line 1; the last answers end the module. Every text differs, as in a real campaign.
std::string ModuleBytes(int module) {
  std::string bytes = "[Main]\r\n";
  for (int line = 1; line <= kLines; ++line) {
    const bool hero = line % 3 != 1;
    const std::string tag = std::to_string(module) + "." + std::to_string(line);
    std::string text;
    std::string go;
    if (hero) {
      text = std::string("Ответ героя "_cp) + tag + std::string(", {короткий|недлинный}"_cp);
      const bool last = line + 3 > kLines;
      go = last ? "-1" : line % 3 == 2 ? std::to_string(line + 2) : "1";
    } else {
      while (text.size() < 200) text += std::string("Богатырь {идёт|едет} лесом, "_cp) + tag + " ";
      text += "|" + tag;
    }
    bytes += "[" + std::to_string(line) + "]\r\nLine=" + std::to_string(line) +
             "\r\nFace=" + std::string(hero ? "Герой"_cp : std::string_view("NPC")) +
             "\r\nText=" + text + "\r\nGo=" + go + "\r\nRes=" + (line == 1 ? "G+1|3" : "") + "\r\n";
  }
  return bytes;
}

class Campaign {
 public:
  Campaign() {
    std::string pattern = (fs::temp_directory_path() / "skaz-check-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::string script;
    for (int m = 0; m < kModules; ++m) {
      const std::string name = "m" + std::to_string(m);
      script += "*" + name + "\r\n";
      modules_.push_back(folder_ / "modules" / "ru" / (name + ".mdl"));
      WriteFile(modules_.back(), ModuleBytes(m));
    }
    WriteFile(folder_ / "init.txt", script);
    WriteFile(folder_ / "settings.ini", "[Language]\r\nDefault=ru\r\n[Main]\r\nVersion=1\r\n");
    std::string texts;
    for (int n = 1; n <= 40; ++n) texts += std::string("Текст "_cp) + std::to_string(n) + "\r\n";
    WriteFile(folder_ / "strings" / "ru" / "game.txt", texts);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  ~Campaign() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const std::vector<fs::path>& modules() const { return modules_; }

 private:
  fs::path folder_;
  fs::path previous_;
  std::vector<fs::path> modules_;
};

Campaign* campaign = nullptr;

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
    const std::vector<check::Finding> findings = check::CheckCampaign();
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
  Campaign folder;
  campaign = &folder;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
