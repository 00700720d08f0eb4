#include "shell/Program.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/QtServices.h"
#include "shell/untCMain.h"

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows CreateProgramWindows() {
  ProgramWindows windows;
  windows.game = std::make_unique<TfrmCMain>();
  windows.game->show();
  return windows;
}

bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RunProgram(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr, "skaz: no display available, so the game window cannot be opened.\n");
    return 1;
  }
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  QtServices desktop;
  InstallServices(&desktop);
  const ProgramWindows windows = CreateProgramWindows();
  const int code = TApplication::exec();
  InstallServices(nullptr);
  return code;
}
