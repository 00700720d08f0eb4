// Playthroughs of the game folder that is the current directory, for the test that plays the same
// answers through the driver: `play-trace SEED` plays one turn by turn, `play-trace SEED COUNT`
// plays COUNT and prints only the summary.
#include <iostream>
#include <string>

#include "check/Playthroughs.h"
#include "platform/GameFolder.h"

int main(int argc, char** argv) {
  PlayOptions options;
  if (argc > 1) options.seed = std::stoull(argv[1]);
  if (argc > 2) {
    options.count = std::stoi(argv[2]);
  } else {
    options.trace = true;
  }
  return RunPlaythroughs(GameFolder::Current(), options, std::cout);
}
