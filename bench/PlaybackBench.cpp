// The cost of loading a module into the game and of one turn of the dialogue, beside the cost of
// parsing the same file once: the load should stay within a few times the parse. The turn is
// measured twice: through the game window, and on the rules alone with a view that only keeps
// what it is shown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "editor/untLDEMain.h"
#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "items/Inventory.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "shell/Program.h"
#include "shell/untCMain.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 256;

// 256 lines of 200-character texts: an NPC line, then five hero answers that all lead back to it.
std::string ModuleBytes() {
  std::string text;
  while (text.size() < 200) text += "Богатырь {идёт|едет} лесом| "_cp;
  text.resize(200);
  std::string bytes = "[Main]\r\nImage=guard.jpg\r\n";
  for (int line = 1; line <= kLines; ++line) {
    const bool hero = line % 6 != 1;
    const std::string number = std::to_string(line);
    for (const std::string& part :
         {std::string("["), number, std::string("]\r\nLine="), number, std::string("\r\nFace="),
          hero ? std::string("Герой"_cp) : std::string("NPC"), std::string("\r\nText="), text,
          std::string(hero ? "\r\nGo=1\r\nRes=G+1\r\n" : "\r\nGo=\r\nRes=\r\n")}) {
      bytes += part;
    }
  }
  return bytes;
}

// A copy of the demo folder with the big module in it, as the current directory.
class GameFolder {
 public:
  GameFolder() {
    std::string pattern = "/tmp/skaz-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::copy(SKAZ_DEMO_FOLDER, folder_, fs::copy_options::recursive);
    module_ = folder_ / "modules" / "ru" / "big.mdl";
    const std::string bytes = ModuleBytes();
    std::ofstream(module_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fs::current_path(folder_);
  }
  ~GameFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  const fs::path& module() const { return module_; }

 private:
  fs::path folder_;
  fs::path module_;
};

GameFolder* game = nullptr;

void BM_ParseModuleOnce(benchmark::State& state) {
  for (auto _ : state) {
    const auto reader = profile::ProfileReader::FromFile(game->module());
    for (int line = 1; line <= kLines; ++line) {
      for (const char* key : {"Line", "Face", "Text", "Go", "Res"}) {
        benchmark::DoNotOptimize(reader.ReadString(std::to_string(line), key, ""));
      }
    }
  }
}
BENCHMARK(BM_ParseModuleOnce)->Unit(benchmark::kMillisecond);

void BM_LoadModule(benchmark::State& state) {
  for (auto _ : state) frmCMain->game().LoadModule("big");
}
BENCHMARK(BM_LoadModule)->Unit(benchmark::kMillisecond);

void BM_AnswerTurn(benchmark::State& state) {
  frmCMain->game().LoadModule("big");
  for (auto _ : state) frmCMain->game().ChooseAnswer(1);
}
BENCHMARK(BM_AnswerTurn)->Unit(benchmark::kMicrosecond);

// A view that keeps what it is shown, as cheap as a view can be.
class KeepingView : public GameView {
 public:
  void ShowText(const std::string& shown) override { text = shown; }
  void ShowAnswer(int n, const std::string& caption) override {
    answers[static_cast<std::size_t>(n - 1)] = caption;
  }
  void ShowPortrait(const fs::path& picture) override { portrait = picture; }
  void ShowHint(const std::string&) override {}
  void ShowScreen(std::uint8_t) override {}

  std::string text;
  std::array<std::string, kAnswers> answers;
  fs::path portrait;
};

// The same turn on the rules alone, with a table and a backpack of its own.
void BM_ModelAnswerTurn(benchmark::State& state) {
  ModuleTable table;
  Inventory items;
  items.Catalogue = frmCMain->inventory().Catalogue;
  items.ResetBackpack();
  KeepingView view;
  Game game(table, items, view);
  game.Language = frmCMain->game().Language;
  game.LoadModule("big");
  for (auto _ : state) game.ChooseAnswer(1);
}
BENCHMARK(BM_ModelAnswerTurn)->Unit(benchmark::kMicrosecond);

// Boxes would stop the measurement; nothing here should raise one.
class SilentServices : public Services {
 public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Timer::SetManual(true);
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  SilentServices silent;
  InstallServices(&silent);
  GameFolder folder;
  game = &folder;
  const ProgramWindows windows = CreateProgramWindows();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallServices(nullptr);
  return 0;
}
