// skaz-drive [SCRIPT]: the program without a display, driven by a script of player actions, with
// the current directory as the game folder. See docs/driver.md.
// skaz-drive --play: the game in the terminal, for a machine without a display.
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "graphics/FontSubstitutes.h"
#include "platform/CommandLine.h"
#include "platform/Cp1251.h"
#include "platform/GameFolder.h"
#include "platform/Timer.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Play.h"
#include "widgets/Application.h"

namespace {

const command_line::Interface kInterface{
    .program = "skaz-drive",
    .operands = "[SCRIPT]",
    .maxOperands = 1,
    .about =
        "Run the game in the current folder without a display, driven by the player's\n"
        "actions in SCRIPT (by default the standard input), and print what it shows.",
    .options =
        {
            {'\0', "play", "", "play in the terminal instead, keys from the standard input"},
            {'\0', "redraw", "", "with --play, draw each screen in place of the last"},
        },
    .notes = "",
    .exitStatus =
        " 0  if the script or the game ran to its end,\n"
        " 1  if --play is started in a folder that holds no game,\n"
        " 2  if the command line is wrong or SCRIPT cannot be read.",
};

int Drive(const command_line::Line& line) {
  const bool play = line.Has("play");
  if (play && !line.operands.empty()) {
    throw command_line::Refusal("'--play' reads keys, not a SCRIPT", true);
  }
  if (line.Has("redraw") && !play) {
    throw command_line::Refusal("'--redraw' draws the terminal game; give --play too", true);
  }
  std::ifstream file;
  if (!line.operands.empty()) {
    file.open(line.operands.front(), std::ios::binary);
    if (!file) {
      throw command_line::Refusal("cannot read the script '" + line.operands.front() + "'", false);
    }
  }
  InstallGameFolder(GameFolder::Current());
  if (play && !ProgramGameFolder().HoldsAGame()) {
    std::cout << cp1251::ToUnicode(ProgramGameFolder().NoGameMessage()).toStdString() << std::endl;
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The driver's scripts, and key names read from a file, decide when each timer fires; a player
  // at a terminal has them run on the clock, as in the window.
  Timer::SetManual(!play || !::isatty(STDIN_FILENO));
  command_line::ApplicationArguments arguments(line);
  TApplication application(arguments.argc(), arguments.argv());
  InstallFontSubstitutes();
  if (play) {
    Player player(std::cin, std::cout, line.Has("redraw"));
    player.Begin();
    TApplication::exec();
    return 0;
  }
  Driver driver(line.operands.empty() ? std::cin : static_cast<std::istream&>(file), std::cout);
  driver.Begin();
  TApplication::exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return command_line::Run(kInterface, argc, argv, Drive);
}
