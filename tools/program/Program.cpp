#include "tools/program/Program.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/untLDEMain.h"
#include "graphics/FontSubstitutes.h"
#include "platform/CommandLine.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"
#include "shell/GameStage.h"
#include "shell/untCMain.h"
#include "widgets/Application.h"
#include "widgets/QtServices.h"

namespace {

// The end of the pair that the signal handler writes to; set before the handler is installed.
int signalWriter = -1;

void NoteSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // Nothing else is safe in a handler; a full pair already holds a pending end.
  [[maybe_unused]] const ssize_t written = ::write(signalWriter, &byte, 1);
  errno = saved;
}

}  // namespace

// SIGTERM and SIGINT end the message loop as a normal end would, so that the windows are destroyed
// and the process exits 0 instead of being killed halfway. The handler only wakes the loop; the
// loop itself ends.
class EndOnSignals {
 public:
  EndOnSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair_) != 0) return;
    signalWriter = pair_[0];
    notifier_ = std::make_unique<QSocketNotifier>(pair_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char bytes[16];
      while (::read(pair_[1], bytes, sizeof bytes) > 0) {
      }
      // The editor keeps its unsaved changes first. Not quit(): that would ask the windows
      // whether they may close.
      if (frmLDEMain != nullptr) Guarded([] { frmLDEMain->Files->KeepChanges(); });
      services().EndProgram(0);
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &savedTerm_);
    ::sigaction(SIGINT, &action, &savedInt_);
  }
  ~EndOnSignals() {
    if (!notifier_) return;
    ::sigaction(SIGTERM, &savedTerm_, nullptr);
    ::sigaction(SIGINT, &savedInt_, nullptr);
    notifier_.reset();
    signalWriter = -1;
    ::close(pair_[0]);
    ::close(pair_[1]);
  }
  EndOnSignals(const EndOnSignals&) = delete;
  EndOnSignals& operator=(const EndOnSignals&) = delete;

 private:
  int pair_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction savedTerm_ {};
  struct sigaction savedInt_ {};
};

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kToolkitNote =
    "Qt's own options are taken as well, such as -platform NAME, -style NAME,\n"
    "-display NAME, -geometry GEOMETRY and -reverse.";

const command_line::Interface kGameInterface{
    .program = "skaz",
    .operands = "[GAME-FOLDER]",
    .maxOperands = 1,
    .about = "Play the game in GAME-FOLDER, by default the current folder, in a window.",
    .options = {},
    .notes = kToolkitNote,
    .exitStatus =
        " 0  if the game ended,\n"
        " 1  if no display is available, or GAME-FOLDER holds no game,\n"
        " 2  if the command line is wrong or GAME-FOLDER is not a folder.",
    .takesToolkitOptions = true,
};

const command_line::Interface kEditorInterface{
    .program = "skaz-editor",
    .operands = "[GAME-FOLDER] [MODULE.mdl]",
    .maxOperands = 2,
    .about =
        "Edit the adventures of the game in GAME-FOLDER, by default the current folder,\n"
        "opening MODULE.mdl when it is given. A single argument is the game folder when\n"
        "it is a folder and the module otherwise; a module in GAME/modules/LANG/ then has\n"
        "GAME as its game folder.",
    .options = {},
    .notes = kToolkitNote,
    .exitStatus =
        " 0  if the editor ended,\n"
        " 1  if no display is available,\n"
        " 2  if the command line is wrong or GAME-FOLDER is not a folder.",
    .takesToolkitOptions = true,
};

// What the operands ask the program to start with.
struct Start {
  fs::path folder;  // empty: the current folder
  fs::path module;  // absolute; empty: none
};

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// ROOT for a module at ROOT/modules/LANG/NAME.mdl, where the game reads its modules from (in any
// letter case, as the game matches names); empty for a module anywhere else.
fs::path OwnGameFolder(const fs::path& module) {
  const fs::path modules = module.parent_path().parent_path();
  if (!cp1251::SameText(modules.filename().native(), "modules")) return {};
  return modules.parent_path();
}

// Made absolute while the current directory is still where the user started the program.
fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

Start EditorStart(std::vector<std::string> operands) {
  Start start;
  if (operands.size() == 2 || (operands.size() == 1 && IsFolder(operands.front()))) {
    start.folder = operands.front();
    operands.erase(operands.begin());
  }
  if (!operands.empty()) {
    start.module = Absolute(operands.front());
    if (start.folder.empty()) start.folder = OwnGameFolder(start.module);
  }
  return start;
}

Start StartOf(ProgramKind kind, const std::vector<std::string>& operands) {
  if (kind == ProgramKind::kEditor) return EditorStart(operands);
  return {operands.empty() ? fs::path() : fs::path(operands.front()), {}};
}

// The program from its start in the game folder to the end of its message loop.
int RunOnDesktop(ProgramKind kind, const command_line::Line& line) {
  const Start start = StartOf(kind, line.operands);
  if (!start.folder.empty()) command_line::EnterFolder(start.folder);
  InstallGameFolder(GameFolder::Current());
  if (!DisplayAvailable(line)) {
    std::fprintf(stderr, kind == ProgramKind::kGame
                             ? "skaz: no display available, so the game window cannot be opened.\n"
                             : "skaz-editor: the adventure editor needs a display.\n");
    return 1;
  }
  command_line::ApplicationArguments arguments(line);
  TApplication application(arguments.argc(), arguments.argv());
  InstallFontSubstitutes();
  QtServices desktop;
  InstallServices(&desktop);
  if (kind == ProgramKind::kGame && !ProgramGameFolder().HoldsAGame()) {
    services().ShowMessage(ProgramGameFolder().NoGameMessage());
    InstallServices(nullptr);
    return 1;
  }
  const ProgramWindows windows = CreateProgramWindows(kind, start.module);
  const int code = TApplication::exec();
  // However the loop ended (the close box, Exit, a signal), a game in progress is kept.
  windows.game->SaveBeforeEnd();
  InstallServices(nullptr);
  return code;
}

}  // namespace

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows CreateProgramWindows(ProgramKind kind, const std::filesystem::path& module) {
  ProgramWindows windows;
  windows.signals = std::make_unique<EndOnSignals>();
  windows.game = std::make_unique<TfrmCMain>();
  // The game's table is the program's document's: emptied with it, so that the editor, when it is
  // opened, shows no file and no history of another module. The game owns the hook; the program,
  // which makes both, fills it.
  windows.game->game().NewTable = [] { ProgramDocument().New(); };
  if (kind == ProgramKind::kGame) {
    windows.stage = std::make_unique<GameStage>(*windows.game);
    windows.stage->show();
    return windows;
  }
  windows.game->StopTimers();
  TfrmLDEMain& editor = EditorWindow();
  editor.EndsProgram = true;
  editor.show();
  if (!module.empty()) Guarded([&] { editor.Files->Open(module); });
  Guarded([&] { editor.Files->BeginRecovery(); });
  return windows;
}

bool DisplayAvailable(const command_line::Line& line) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const std::vector<std::string>& toolkit = line.toolkitArguments;
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY") ||
         std::find(toolkit.begin(), toolkit.end(), "-platform") != toolkit.end();
}

int RunProgram(int argc, char** argv, ProgramKind kind) {
  return command_line::Run(
      kind == ProgramKind::kGame ? kGameInterface : kEditorInterface, argc, argv,
      [kind](const command_line::Line& line) { return RunOnDesktop(kind, line); });
}
