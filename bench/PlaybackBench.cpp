// The cost of loading a module into the game and of one turn of the dialogue, beside the cost of
// parsing the same file once, with and without reading all its keys, and of only reading it and
// finding its line starts: the load should stay within twice the parse and its reads, and the
// parse within one and a half times the reading. Modules of
// 200- and 2,000-character texts. The turn is measured twice: through the game window, and on the
// rules alone with a view that only keeps what it is shown. Last, the first Tab into the
// inventory, which makes its slot controls, beside a later one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "editor/untLDEMain.h"
#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "engine/ScreenNumbers.h"
#include "graphics/FontSubstitutes.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/KeyCodes.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "shell/untCMain.h"
#include "tools/program/Program.h"
#include "widgets/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 256;

// 256 lines of texts of Length characters: an NPC line, then five hero answers that all lead back
// to it.
std::string ModuleBytes(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "Богатырь {идёт|едет} лесом| "_cp;
  text.resize(length);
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
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = "/tmp/skaz-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::copy(SKAZ_DEMO_FOLDER, folder_, fs::copy_options::recursive);
    for (const std::size_t length : {200, 2000}) {
      const fs::path file = module(static_cast<int>(length));
      const std::string bytes = ModuleBytes(length);
      std::ofstream(file, std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::current_path(folder_);
    InstallGameFolder(GameFolder::Current());
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  fs::path module(int length) const { return folder_ / "modules" / "ru" / Name(length); }
  static std::string Name(int length) { return length == 200 ? "big.mdl" : "long.mdl"; }
  static std::string Module(int length) { return length == 200 ? "big" : "long"; }

 private:
  fs::path folder_;
};

BenchFolder* game = nullptr;

// The least a parse can do: the file's bytes read and the start of every line found, with the
// library's search for one character, which the parse uses too.
void BM_ReadAndIndex(benchmark::State& state) {
  const fs::path file = game->module(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::string bytes = files::ReadAll(file);
    const std::string_view text = bytes;
    std::vector<std::size_t> starts{0};
    // Every CR or LF starts a line here, CR LF twice: a little less work than the parse must do.
    for (const char end : {'\r', '\n'}) {
      for (std::size_t i = text.find(end); i != std::string_view::npos; i = text.find(end, i + 1)) {
        starts.push_back(i + 1);
      }
    }
    benchmark::DoNotOptimize(starts.data());
  }
}
BENCHMARK(BM_ReadAndIndex)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The parse itself: the file read and its index of sections and keys built.
void BM_ParseModule(benchmark::State& state) {
  const fs::path file = game->module(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(profile::ProfileReader::FromFile(file));
}
BENCHMARK(BM_ParseModule)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The parse, and every key of every line read as the loader reads them.
void BM_ParseModuleReadAll(benchmark::State& state) {
  const fs::path file = game->module(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto reader = profile::ProfileReader::FromFile(file);
    for (int line = 1; line <= kLines; ++line) {
      const std::string section = std::to_string(line);
      for (const char* key : {"Line", "Face", "Text", "Go", "Res"}) {
        benchmark::DoNotOptimize(reader.ReadString(section, key, ""));
      }
    }
  }
}
BENCHMARK(BM_ParseModuleReadAll)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadModule(benchmark::State& state) {
  const std::string name = BenchFolder::Module(static_cast<int>(state.range(0)));
  for (auto _ : state) frmCMain->game().LoadModule(name);
}
BENCHMARK(BM_LoadModule)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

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
  GameServices services(ProgramGameFolder());
  Game game(table, items, view, services);
  game.Language = frmCMain->game().Language;
  game.LoadModule("big");
  for (auto _ : state) game.ChooseAnswer(1);
}
BENCHMARK(BM_ModelAnswerTurn)->Unit(benchmark::kMicrosecond);

// Tab from the story into the inventory and the window drawn, on a fresh game window: Later
// tabs there and back once first, so that the controls already exist.
void TabIntoTheInventory(benchmark::State& state, bool later) {
  TfrmCMain* const shared = frmCMain;
  for (auto _ : state) {
    state.PauseTiming();
    auto* window = new TfrmCMain;
    window->ShowScreen(kStoryScreen);
    if (later) {
      window->FormKeyUp(keys::kTab);
      window->FormKeyUp(keys::kTab);
    }
    benchmark::DoNotOptimize(window->grab());
    state.ResumeTiming();
    window->FormKeyUp(keys::kTab);
    benchmark::DoNotOptimize(window->grab());
    state.PauseTiming();
    delete window;
    frmCMain = shared;
    state.ResumeTiming();
  }
}

void BM_FirstTab(benchmark::State& state) {
  TabIntoTheInventory(state, false);
}
BENCHMARK(BM_FirstTab)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LaterTab(benchmark::State& state) {
  TabIntoTheInventory(state, true);
}
BENCHMARK(BM_LaterTab)->Unit(benchmark::kMillisecond)->Iterations(30);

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
  BenchFolder folder;
  game = &folder;
  const ProgramWindows windows = CreateProgramWindows();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallServices(nullptr);
  return 0;
}
