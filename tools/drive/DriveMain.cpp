// skaz-drive [SCRIPT]: the program without a display, driven by a script of player actions, with
// the current directory as the game folder. See docs/driver.md.
// skaz-drive --play: the game in the terminal, for a machine without a display.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/Application.h"
#include "platform/FontSubstitutes.h"
#include "platform/Timer.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Play.h"

int main(int argc, char** argv) {
  const bool play = argc == 2 && std::strcmp(argv[1], "--play") == 0;
  if (argc > 2 || (argc == 2 && argv[1][0] == '-' && !play)) {
    std::fprintf(stderr, "usage: skaz-drive [SCRIPT] | skaz-drive --play\n");
    return 2;
  }
  std::ifstream file;
  if (argc == 2 && !play) {
    file.open(argv[1], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "skaz-drive: cannot read the script %s\n", argv[1]);
      return 2;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The driver's scripts, and key names read from a file, decide when each timer fires; a player
  // at a terminal has them run on the clock, as in the window.
  Timer::SetManual(!play || !::isatty(STDIN_FILENO));
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  if (play) {
    Player player(std::cin, std::cout);
    player.Begin();
    TApplication::exec();
    return 0;
  }
  Driver driver(argc == 2 ? static_cast<std::istream&>(file) : std::cin, std::cout);
  driver.Begin();
  TApplication::exec();
  return 0;
}
