// skaz [GAME-FOLDER]: the game in its window.
#include "tools/game/GameProgram.h"

int main(int argc, char** argv) {
  return RunGame(argc, argv);
}
