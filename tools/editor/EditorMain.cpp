// skaz-editor: the adventure editor on its own, on the game folder it is started in.
#include "shell/Program.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, ProgramKind::kEditor);
}
