// skaz [GAME-FOLDER]: the game in its window.
#include "shell/Program.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv);
}
