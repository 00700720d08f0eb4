// skaz [GAME-FOLDER]: the game in its window.
#include "tools/program/Program.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv);
}
