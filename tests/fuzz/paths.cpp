// Path resolution in a game folder of a few files in mixed letter case: any name resolves to some
// path, and its display text leads back to it.
#include <cstdint>
#include <string>

#include "platform/Paths.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A game folder of this process's own.
const std::filesystem::path& Folder() {
  static const std::filesystem::path game = [] {
    const std::filesystem::path& folder = fuzz::TempFolder();
    for (const char* file : {"Strings/RU/Game.txt", "strings/ru/game.txt", "modules/ru/a.mdl",
                             "Images/Races/1.JPG", "images/add/forest.jpg", "init.txt"}) {
      fuzz::WriteFile(folder / file, "x");
    }
    return folder;
  }();
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name = fuzz::Bytes(data, size);
  const std::filesystem::path path = paths::GamePath(Folder(), name);
  fuzz::Check(!path.empty(), "a name resolves to no path");
  const std::string shown = paths::Display(path);
  fuzz::Check(paths::FromDisplay(shown) == path, "the display text leads to another path");
  return 0;
}
