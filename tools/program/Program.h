#pragma once

#include <filesystem>
#include <memory>

class GameStage;
class EndOnSignals;
class TfrmCMain;

namespace command_line {
struct Line;
}

// The windows of the running program; they live until the program ends.
struct ProgramWindows {
  // SIGTERM and SIGINT end the program as its own end would, from its start to its end.
  std::unique_ptr<EndOnSignals> signals;
  std::unique_ptr<TfrmCMain> game;
  // What shows the game window on the desktop; it goes before the game window.
  std::unique_ptr<GameStage> stage;
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(ProgramWindows&&) noexcept;
  ProgramWindows& operator=(ProgramWindows&&) noexcept;
};

// The game, or the adventure editor on its own (skaz-editor).
enum class ProgramKind { kGame, kEditor };

// Program entry after the application object exists: the game window, whose creation runs the
// start-up sequence to its end, is created and shown. The editor window follows, hidden, when
// the game first needs it (EditorWindow). For the editor the game window stays hidden, with its
// timers stopped, so that the texts and the title exist, and the editor window is shown with
// Module open in it, when one is given, as the Open command opens it; closing the window ends the
// program.
ProgramWindows CreateProgramWindows(ProgramKind kind = ProgramKind::kGame,
                                    const std::filesystem::path& module = {});

// The program on the desktop: its command line (skaz [GAME-FOLDER], skaz-editor [GAME-FOLDER]
// [MODULE.mdl]) read and the game folder entered, then the application object, the windows, the
// message loop. Returns the exit code.
int RunProgram(int argc, char** argv, ProgramKind kind = ProgramKind::kGame);

// True when a window can be opened, from the environment or Qt's -platform option on Line: Qt
// would otherwise end the process on its first window.
bool DisplayAvailable(const command_line::Line& line);
