// The editor's Open and Save of a full module (251 lines of 200- and of 2,000-character texts)
// beside what they cannot do without: parsing the file once, and writing its bytes once (in place,
// and as an atomic replace through a new file). Then undo
// and redo on a full module of 2,000-character texts, each with the window brought up to date after
// it, as the author waits for them: a 60 Hz frame is 16.7 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QUndoStack>

#include "editor/MapDocks.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/StoryMapView.h"
#include "editor/untLDEMain.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "graphics/FontSubstitutes.h"
#include "platform/Cp1251.h"
#include "platform/GameFolder.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "widgets/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 251;

std::string ModuleBytes(std::size_t textLength, int lines = kLines) {
  std::string text;
  while (text.size() < textLength) text += "Богатырь {идёт|едет} лесом| "_cp;
  text.resize(textLength);
  std::string bytes = "[Main]\r\nName=Big\r\nImage=guard.jpg\r\n";
  for (int line = 1; line <= lines; ++line) {
    const std::string number = std::to_string(line);
    bytes += "[" + number + "]\r\nLine=" + number + "\r\nFace=NPC\r\nText=" + text +
             "\r\nGo=1\r\nRes=G+1\r\n";
  }
  return bytes;
}

// 251 lines in pages of an NPC line and five answers, each answer leading to the next page and
// the last page's to the end: the module the checks of what is on screen are measured on.
std::string AnswersBytes() {
  std::string bytes = "[Main]\r\nName=Answers\r\n";
  for (int line = 1; line <= kLines; ++line) {
    const std::string number = std::to_string(line);
    const bool page = (line - 1) % 6 == 0;
    const int nextPage = ((line - 1) / 6 + 1) * 6 + 1;
    const std::string go = page ? "" : nextPage <= kLines ? std::to_string(nextPage) : "-1";
    bytes += "[" + number + "]\r\nLine=" + number +
             "\r\nFace=" + (page ? std::string("NPC") : std::string("Герой"_cp)) + "\r\nText=" +
             std::string(page ? "Тропа уходит в чащу, где шумят старые ели."_cp
                              : "Пойти дальше по тропе."_cp) +
             "\r\nGo=" + go + "\r\nRes=\r\n";
  }
  return bytes;
}

// The module in a folder of its own under /tmp, the current directory while the benchmarks run
// (the editor checks the game folder it works in), removed at the end.
class Folder {
 public:
  Folder() {
    std::string pattern = "/tmp/skaz-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    module = path_ / "big.mdl";
    bytes = ModuleBytes(200);
    std::ofstream(module, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    answersModule = path_ / "answers.mdl";
    const std::string answers = AnswersBytes();
    std::ofstream(answersModule, std::ios::binary)
        .write(answers.data(), static_cast<std::streamsize>(answers.size()));
    longModule = path_ / "long.mdl";
    longBytes = ModuleBytes(2000);
    std::ofstream(longModule, std::ios::binary)
        .write(longBytes.data(), static_cast<std::streamsize>(longBytes.size()));
    // A line short of the most the editor holds, so that Добавить строку has room for one.
    roomModule = path_ / "room.mdl";
    const std::string roomBytes = ModuleBytes(2000, kLines - 1);
    std::ofstream(roomModule, std::ios::binary)
        .write(roomBytes.data(), static_cast<std::streamsize>(roomBytes.size()));
    previous_ = fs::current_path();
    fs::current_path(path_);
    InstallGameFolder(GameFolder::Current());
  }
  ~Folder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  fs::path module;
  fs::path longModule;
  fs::path roomModule;
  fs::path answersModule;
  std::string bytes;
  std::string longBytes;

 private:
  fs::path path_;
  fs::path previous_;
};

Folder* folder = nullptr;

// The module of 200-character texts (62 KiB), or with 2000 the one of 2,000-character texts
// (514 KiB), with its bytes.
const fs::path& ModuleOfTexts(std::int64_t length) {
  return length == 2000 ? folder->longModule : folder->module;
}

// Every open dialog chooses the module of this length of texts.
class ChoosingServices : public Services {
 public:
  std::optional<fs::path> AskOpenFile(const FileDialogRequest&) override {
    return ModuleOfTexts(length);
  }
  void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }

  std::int64_t length = 200;
};

ChoosingServices* choosing = nullptr;

// The floor of the Open: the same file parsed once and its lines read into a table as the editor
// reads them.
void BM_ParseModuleOnce(benchmark::State& state) {
  for (auto _ : state) {
    ModuleTable table;
    module_file::ReadEditorLines(profile::ProfileReader::FromFile(ModuleOfTexts(state.range(0))),
                                 table);
    benchmark::DoNotOptimize(table.RowCount());
  }
}
BENCHMARK(BM_ParseModuleOnce)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// In the window shown, as the author opens a module; its paint after the Open is not timed. The
// Open starts from a module without changes, as the benchmarks run in any order: after an edit,
// it would stop at its question and open nothing.
void BM_EditorOpen(benchmark::State& state) {
  choosing->length = state.range(0);
  TfrmLDEMain& editor = EditorWindow();
  editor.show();
  editor.Files->Open(folder->answersModule);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    editor.Files->ChooseAndOpen();
    if (editor.Document().FileName() != ModuleOfTexts(state.range(0)) ||
        editor.Document().Modified()) {
      state.SkipWithError("Open opened nothing");
      break;
    }
  }
}
BENCHMARK(BM_EditorOpen)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

const std::string& BytesOfTexts(std::int64_t length) {
  return length == 2000 ? folder->longBytes : folder->bytes;
}

// The same bytes written over the file, with and without waiting for the disk.
void WriteBytes(std::int64_t length, bool sync) {
  const std::string& bytes = BytesOfTexts(length);
  const int fd = ::open(ModuleOfTexts(length).c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) throw std::runtime_error("open failed");
  if (::write(fd, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write");
  if (sync) ::fsync(fd);
  ::close(fd);
}

void BM_PlainWrite(benchmark::State& state) {
  for (auto _ : state) WriteBytes(state.range(0), false);
}
BENCHMARK(BM_PlainWrite)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PlainWriteToDisk(benchmark::State& state) {
  for (auto _ : state) WriteBytes(state.range(0), true);
}
BENCHMARK(BM_PlainWriteToDisk)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// An atomic replace and no more: the bytes written to a new file beside the module, synced, renamed
// over it, and the folder synced. A save cannot do with less and keep its old content or its new
// one through a crash.
void BM_AtomicWriteToDisk(benchmark::State& state) {
  const fs::path& module = ModuleOfTexts(state.range(0));
  const fs::path temporary = module.parent_path() / ("." + module.filename().string() + ".new");
  const std::string& bytes = BytesOfTexts(state.range(0));
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) throw std::runtime_error("open failed");
    if (::write(fd, bytes.data(), bytes.size()) < 0 || ::fsync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temporary.c_str(), module.c_str()) != 0) {
      throw std::runtime_error("write failed");
    }
    const int folder = ::open(module.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
  }
}
BENCHMARK(BM_AtomicWriteToDisk)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_EditorSave(benchmark::State& state) {
  TfrmLDEMain& editor = EditorWindow();
  editor.Files->Open(ModuleOfTexts(state.range(0)));
  for (auto _ : state) editor.Files->Save();
}
BENCHMARK(BM_EditorSave)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The editor shown on the long module, or on Module, just opened, its map settled.
TfrmLDEMain& EditorOnLongModule(const fs::path& module = folder->longModule) {
  TfrmLDEMain& editor = EditorWindow();
  editor.show();
  editor.Files->Open(module);
  editor.Docks->Map->Settle();
  return editor;
}

// What the window does after a step before the author sees it: the grid laid out and repainted.
// The map follows in a frame of its own, after its follow delay.
void BringUpToDate() {
  QCoreApplication::processEvents();
}

// One change of the first row's text, as the line editor's "Готово" writes it back: its first
// characters become the number N, so that every step writes a text never written before, and
// nothing kept of an earlier text (the checks keep what they shaped, by text) answers for it.
void EditFirstRow(ModuleDocument& document, int n) {
  ModuleTable::Row cells = document.Table().CellsOf(0);
  std::string& text = cells[ModuleTable::kText];
  const std::string number = std::to_string(n);
  text.replace(0, std::min(number.size(), text.size()), number);
  document.EditRow(0, cells);
}

void BM_FirstStepAfterOpen(benchmark::State& state) {
  TfrmLDEMain& editor = EditorOnLongModule();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.Files->Open(folder->longModule);
    BringUpToDate();
    editor.Docks->Map->Settle();
    state.ResumeTiming();
    EditFirstRow(editor.Document(), ++n);
    BringUpToDate();
  }
}
BENCHMARK(BM_FirstStepAfterOpen)->Unit(benchmark::kMillisecond);

// Undo, or Redo, of a step made before the timing: the line editor's write-back, or Add line.
void UndoOrRedo(benchmark::State& state, bool redo, bool addLine) {
  TfrmLDEMain& editor = EditorOnLongModule(addLine ? folder->roomModule : folder->longModule);
  ModuleDocument& document = editor.Document();
  QUndoStack& history = document.History();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (addLine) {
      const std::int32_t rows = document.Table().RowCount();
      document.AddLine();
      // A refused Add line would leave nothing to undo, and the figure would time nothing.
      if (document.Table().RowCount() != rows + 1) {
        state.SkipWithError("Добавить строку added no line");
        break;
      }
    } else {
      EditFirstRow(document, ++n);
    }
    if (redo) history.undo();
    BringUpToDate();
    // No layout of an earlier step is left running to slow this one down.
    editor.Docks->Map->Settle();
    state.ResumeTiming();
    if (redo) {
      history.redo();
    } else {
      history.undo();
    }
    BringUpToDate();
    state.PauseTiming();
    // The table as it was, so that every round starts from the same module.
    if (redo) history.undo();
    BringUpToDate();
    editor.Docks->Map->Settle();
    state.ResumeTiming();
  }
}

void BM_UndoEdit(benchmark::State& state) {
  UndoOrRedo(state, false, false);
}
BENCHMARK(BM_UndoEdit)->Unit(benchmark::kMillisecond);

void BM_RedoEdit(benchmark::State& state) {
  UndoOrRedo(state, true, false);
}
BENCHMARK(BM_RedoEdit)->Unit(benchmark::kMillisecond);

void BM_UndoAddLine(benchmark::State& state) {
  UndoOrRedo(state, false, true);
}
BENCHMARK(BM_UndoAddLine)->Unit(benchmark::kMillisecond);

void BM_RedoAddLine(benchmark::State& state) {
  UndoOrRedo(state, true, true);
}
BENCHMARK(BM_RedoAddLine)->Unit(benchmark::kMillisecond);

// From a change of the table to the findings dock, the status bar and the map's findings brought
// up to date: the changes' gathering, the checks of the module's rows apart from the interface
// thread, and their findings shown. On the module of short pages and answers, and with the
// argument 1 on the module of 2,000-character texts, every one of which is too long for its page.
void BM_ChecksAfterChange(benchmark::State& state) {
  TfrmLDEMain& editor = EditorWindow();
  editor.show();
  editor.Files->Open(state.range(0) == 0 ? folder->answersModule : folder->longModule);
  editor.Docks->Checks->Settle();
  int n = 0;
  for (auto _ : state) {
    QEventLoop shown;
    const QMetaObject::Connection done =
        QObject::connect(editor.Docks->Checks, &ModuleChecks::Checked, &shown, &QEventLoop::quit);
    EditFirstRow(editor.Document(), ++n);
    shown.exec();
    QObject::disconnect(done);
  }
}
BENCHMARK(BM_ChecksAfterChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  Folder bench;
  folder = &bench;
  ChoosingServices services;
  choosing = &services;
  InstallServices(&services);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallServices(nullptr);
  return 0;
}
