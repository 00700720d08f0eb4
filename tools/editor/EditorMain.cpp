// skaz-editor [GAME-FOLDER] [MODULE.mdl]: the adventure editor on its own.
#include "tools/program/Program.h"

int main(int argc, char** argv) {
  return RunEditor(argc, argv);
}
