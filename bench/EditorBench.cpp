// The editor's Open and Save of a full module (251 lines of 200-character texts) beside what they
// cannot do without: parsing the file once, and writing its bytes once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "editor/untLDEMain.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/FontSubstitutes.h"
#include "platform/Profile.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 251;

std::string ModuleBytes() {
  std::string text;
  while (text.size() < 200) text += "Богатырь {идёт|едет} лесом| "_cp;
  text.resize(200);
  std::string bytes = "[Main]\r\nName=Big\r\nImage=guard.jpg\r\n";
  for (int line = 1; line <= kLines; ++line) {
    const std::string number = std::to_string(line);
    bytes += "[" + number + "]\r\nLine=" + number + "\r\nFace=NPC\r\nText=" + text +
             "\r\nGo=1\r\nRes=G+1\r\n";
  }
  return bytes;
}

// The module in a folder of its own under /tmp, the current directory while the benchmarks run
// (the editor checks the game folder it works in after every save), removed at the end.
class Folder {
 public:
  Folder() {
    std::string pattern = "/tmp/skaz-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    module = path_ / "big.mdl";
    bytes = ModuleBytes();
    std::ofstream(module, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  fs::path module;
  std::string bytes;

 private:
  fs::path path_;
  fs::path previous_;
};

Folder* folder = nullptr;

// Every open dialog chooses the big module.
class ChoosingServices : public Services {
 public:
  std::optional<fs::path> AskOpenFile(const FileDialogRequest&) override { return folder->module; }
  void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

void BM_ParseModuleOnce(benchmark::State& state) {
  for (auto _ : state) {
    ModuleTable table;
    module_file::ReadLines(profile::ProfileReader::FromFile(folder->module),
                           module_file::kEditorLines, table);
    benchmark::DoNotOptimize(table.RowCount());
  }
}
BENCHMARK(BM_ParseModuleOnce)->Unit(benchmark::kMillisecond);

void BM_EditorOpen(benchmark::State& state) {
  for (auto _ : state) EditorWindow().actLoadExecute();
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);

// The same bytes written over the file, with and without waiting for the disk.
void WriteBytes(bool sync) {
  const int fd = ::open(folder->module.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) throw std::runtime_error("open failed");
  if (::write(fd, folder->bytes.data(), folder->bytes.size()) < 0)
    throw std::runtime_error("write");
  if (sync) ::fsync(fd);
  ::close(fd);
}

void BM_PlainWrite(benchmark::State& state) {
  for (auto _ : state) WriteBytes(false);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_PlainWriteToDisk(benchmark::State& state) {
  for (auto _ : state) WriteBytes(true);
}
BENCHMARK(BM_PlainWriteToDisk)->Unit(benchmark::kMillisecond);

void BM_EditorSave(benchmark::State& state) {
  TfrmLDEMain& editor = EditorWindow();
  editor.actLoadExecute();
  for (auto _ : state) editor.actSaveExecute();
}
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  Folder bench;
  folder = &bench;
  ChoosingServices choosing;
  InstallServices(&choosing);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallServices(nullptr);
  return 0;
}
