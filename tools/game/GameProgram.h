#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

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
  // None in the editor on its own, which needs only the game's texts.
  std::unique_ptr<TfrmCMain> game;
  // What shows the game window on the desktop; it goes before the game window. None while the
  // game window stays hidden, as it does beside the driver's editor.
  std::unique_ptr<GameStage> stage;
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(ProgramWindows&&) noexcept;
  ProgramWindows& operator=(ProgramWindows&&) noexcept;
};

// No window yet, but the program already ends on SIGTERM and SIGINT; a signal runs KeepChanges
// first, when there is one.
ProgramWindows EndingOnSignals(std::function<void()> keepChanges = {});
// The game window, whose creation runs the start-up sequence to its end, not yet shown.
ProgramWindows CreateGameWindow(std::function<void()> keepChanges = {});
// The game window on its stage, shown: the game as the player starts it.
void ShowOnStage(ProgramWindows& windows);
// Both: the windows of the game, which links nothing of the editor.
ProgramWindows CreateGameWindows();

// How a program starts on the desktop, once its command line has been read.
struct DesktopStart {
  std::filesystem::path folder;  // the game folder to enter; empty: the current folder
  std::string_view noDisplay;    // said when no window can be opened
  bool needsAGame = false;       // whether a folder that holds no game is refused
  // Made once the application object and the services exist.
  std::function<ProgramWindows()> createWindows;
};

// The program on the desktop: the game folder entered, then the application object, the windows,
// the message loop; a game in progress is kept however the loop ends. Returns the exit code.
int RunOnDesktop(const command_line::Line& line, const DesktopStart& start);

// Qt's options, which both programs take, as their --help tells them.
inline constexpr std::string_view kToolkitNote =
    "Qt's own options are taken as well, such as -platform NAME, -style NAME,\n"
    "-display NAME, -geometry GEOMETRY and -reverse.";

// skaz [GAME-FOLDER]: its command line read, then the game on the desktop. Returns the exit code.
int RunGame(int argc, char** argv);

// True when a window can be opened, from the environment or Qt's -platform option on Line: Qt
// would otherwise end the process on its first window.
bool DisplayAvailable(const command_line::Line& line);
