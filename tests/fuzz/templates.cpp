// Templates and phrase pools: the first part is expanded, the second is a pool's file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameFolder.h"
#include "tests/fuzz/FuzzSupport.h"
#include "texts/GameTexts.h"

namespace {

// The pool files are found in a game folder of this process's own.
const GameFolder& Game() {
  static const GameFolder game = [] {
    std::filesystem::create_directories(fuzz::TempFolder() / "strings" / "ru");
    return GameFolder(fuzz::TempFolder());
  }();
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::Parts(fuzz::Bytes(data, size), 2);
  const std::string expanded = texts::ExpandTemplate(parts[0]);
  fuzz::Check(expanded.size() <= parts[0].size(), "a template grew");

  fuzz::WriteFile(fuzz::TempFolder() / "strings" / "ru" / "pool.txt", parts[1]);
  std::string phrase = "\x01 untouched";
  texts::RandomPhrase(Game(), "ru", "pool", phrase);
  fuzz::Check(phrase.size() <= parts[1].size() || phrase == "\x01 untouched",
              "a phrase longer than its pool");
  return 0;
}
