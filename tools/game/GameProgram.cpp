/*
 * Takes a desktop program from its parsed command line to its exit code: RunOnDesktop sets up the
 * folder, the application object and the services, has the caller's function make the windows,
 * then runs the message loop. ProgramWindows carries those windows and the signal watcher out of
 * that function, so that they last as long as the loop. A signal passes from the handler through a
 * socket pair to a notifier in the loop, which ends the program with code 0. The handler finds the
 * pair through a file-wide descriptor, so one EndOnSignals at a time can be in use.
 */
#include "tools/game/GameProgram.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics/FontSubstitutes.h"
#include "platform/CommandLine.h"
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
  // The signal may land between a failed call and its caller's look at errno, which write could
  // change.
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
  explicit EndOnSignals(std::function<void()> keepChanges) : keepChanges_(std::move(keepChanges)) {
    // On failure notifier_ stays null and no handler is installed, so both signals keep their
    // earlier action. Both ends are non-blocking: the handler can't hang on a full pair, and the
    // read loop below stops once the pair is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair_) != 0) return;
    signalWriter = pair_[0];
    notifier_ = std::make_unique<QSocketNotifier>(pair_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char bytes[16];
      // Several signals may have come before the loop woke; their bytes are taken together, or the
      // notifier would fire again for those left.
      while (::read(pair_[1], bytes, sizeof bytes) > 0) {
      }
      // Unsaved changes are kept first. Not quit(): that would ask the windows whether they may
      // close.
      if (keepChanges_) Guarded(keepChanges_);
      services().EndProgram(0);
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &savedTerm_);
    ::sigaction(SIGINT, &action, &savedInt_);
  }
  ~EndOnSignals() {
    if (!notifier_) return;
    ::sigaction(SIGTERM, &savedTerm_, nullptr);
    ::sigaction(SIGINT, &savedInt_, nullptr);
    // The earlier actions are back by now, so NoteSignal can't write to a closed descriptor; the
    // notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    signalWriter = -1;
    ::close(pair_[0]);
    ::close(pair_[1]);
  }
  EndOnSignals(const EndOnSignals&) = delete;
  EndOnSignals& operator=(const EndOnSignals&) = delete;

 private:
  std::function<void()> keepChanges_;
  int pair_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction savedTerm_ {};
  struct sigaction savedInt_ {};
};

namespace {

namespace fs = std::filesystem;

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

}  // namespace

// Defined here because the header only declares the pointed-to classes, and unique_ptr needs them
// complete to delete them.
ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows EndingOnSignals(std::function<void()> keepChanges) {
  ProgramWindows windows;
  windows.signals = std::make_unique<EndOnSignals>(std::move(keepChanges));
  return windows;
}

ProgramWindows CreateGameWindow(std::function<void()> keepChanges) {
  // The watcher comes first, so a signal during the window's start-up waits in the pair until the
  // loop runs.
  ProgramWindows windows = EndingOnSignals(std::move(keepChanges));
  windows.game = std::make_unique<TfrmCMain>();
  return windows;
}

void ShowOnStage(ProgramWindows& windows) {
  windows.stage = std::make_unique<GameStage>(*windows.game);
  windows.stage->show();
}

ProgramWindows CreateGameWindows() {
  ProgramWindows windows = CreateGameWindow();
  ShowOnStage(windows);
  return windows;
}

bool DisplayAvailable(const command_line::Line& line) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset: DISPLAY="" alone gives false.
    return value != nullptr && *value != '\0';
  };
  const std::vector<std::string>& toolkit = line.toolkitArguments;
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY") ||
         std::find(toolkit.begin(), toolkit.end(), "-platform") != toolkit.end();
}

int RunOnDesktop(const command_line::Line& line, const DesktopStart& start) {
  // Entered first, so that GameFolder::Current() finds the chosen folder.
  if (!start.folder.empty()) command_line::EnterFolder(start.folder);
  InstallGameFolder(GameFolder::Current());
  if (!DisplayAvailable(line)) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(start.noDisplay.size()),
                 start.noDisplay.data());
    return 1;
  }
  // Declared before the application, which keeps references to argc and argv for its whole life.
  command_line::ApplicationArguments arguments(line);
  TApplication application(arguments.argc(), arguments.argv());
  InstallFontSubstitutes();
  QtServices desktop;
  InstallServices(&desktop);
  if (start.needsAGame && !ProgramGameFolder().HoldsAGame()) {
    services().ShowMessage(ProgramGameFolder().NoGameMessage());
    InstallServices(nullptr);
    return 1;
  }
  // Declared after the application and the services object, so the windows are destroyed before
  // either.
  const ProgramWindows windows = start.createWindows();
  const int code = TApplication::exec();
  // However the loop ended (the close box, Exit, a signal), a game in progress is kept.
  if (windows.game) windows.game->SaveBeforeEnd();
  InstallServices(nullptr);
  return code;
}

int RunGame(int argc, char** argv) {
  return command_line::Run(kGameInterface, argc, argv, [](const command_line::Line& line) {
    // Without an operand the path is empty, which RunOnDesktop takes as staying in the current
    // folder.
    const fs::path folder = line.operands.empty() ? fs::path() : fs::path(line.operands.front());
    return RunOnDesktop(
        line, {folder, "skaz: no display available, so the game window cannot be opened.", true,
               CreateGameWindows});
  });
}
