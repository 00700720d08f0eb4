#include "shell/Program.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editor/untLDEMain.h"
#include "platform/Application.h"
#include "platform/FontSubstitutes.h"
#include "platform/QtServices.h"
#include "shell/untCMain.h"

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
      // Not quit(): that would ask the windows whether they may close.
      QCoreApplication::exit(0);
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

}  // namespace

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows CreateProgramWindows(ProgramKind kind) {
  ProgramWindows windows;
  windows.game = std::make_unique<TfrmCMain>();
  if (kind == ProgramKind::kGame) {
    windows.game->show();
    return windows;
  }
  windows.game->StopTimers();
  TfrmLDEMain& editor = EditorWindow();
  editor.EndsProgram = true;
  editor.show();
  return windows;
}

bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RunProgram(int argc, char** argv, ProgramKind kind) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr, kind == ProgramKind::kGame
                             ? "skaz: no display available, so the game window cannot be opened.\n"
                             : "skaz-editor: the adventure editor needs a display.\n");
    return 1;
  }
  TApplication application(argc, argv);
  const EndOnSignals endOnSignals;
  InstallFontSubstitutes();
  QtServices desktop;
  InstallServices(&desktop);
  const ProgramWindows windows = CreateProgramWindows(kind);
  const int code = TApplication::exec();
  InstallServices(nullptr);
  return code;
}
