// skaz-write-campaign FOLDER: the benches' generated campaign of 50 modules of 251 lines, written
// into FOLDER for timing the command-line tools on it; see the README.
#include <cstdio>

#include "bench/GeneratedCampaign.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skaz-write-campaign FOLDER\n");
    return 2;
  }
  GeneratedCampaign campaign{std::filesystem::path(argv[1])};
  return 0;
}
