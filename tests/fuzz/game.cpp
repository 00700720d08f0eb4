// The game model without a window: a module and a campaign script from the input, then a new game
// and answers picked by the input's last bytes, which also decide every draw of chance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "items/Inventory.h"
#include "platform/Error.h"
#include "tests/SilentView.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// Chance as the input says, so that a finding replays exactly.
class InputServices : public GameServices {
 public:
  InputServices(const fs::path& folder, std::string_view bytes)
      : GameServices(GameFolder(folder)), bytes_(bytes) {}

  std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi) override {
    if (hi < lo) std::swap(lo, hi);
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(Next()) % span);
  }
  void Reseed() override {}
  void RandomPhrase(std::string_view, std::string_view pool, std::string& phrase) override {
    if (Next() % 4 != 0) phrase = "<" + std::string(pool) + ">";
  }
  void ShowMissingFile(const fs::path&) override {}
  void ShowMessage(const std::string&) override {}

  std::uint8_t Next() {
    if (bytes_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return byte;
  }

 private:
  std::string_view bytes_;
};

void MakeGameFolder() {
  static const bool made = [] {
    const fs::path& folder = fuzz::TempFolder();
    fs::create_directories(folder / "modules" / "ru");
    fs::create_directories(folder / "strings" / "ru");
    return true;
  }();
  (void)made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MakeGameFolder();
  // The module, the script, an encounter's page list, and the player's choices.
  const std::vector<std::string_view> parts = fuzz::Parts(fuzz::Bytes(data, size), 4);
  const fs::path& folder = fuzz::TempFolder();
  fuzz::WriteFile(folder / "modules" / "ru" / "x.mdl", parts[0]);
  fuzz::WriteFile(folder / "init.txt", parts[1]);
  fuzz::WriteFile(folder / "strings" / "x.shm", parts[2]);

  ModuleTable table;
  Inventory items;
  items.Catalogue[kGoldItem].ID = kGoldItem;
  items.Catalogue[kRubyItem].ID = kRubyItem;
  items.ResetBackpack();
  SilentView view;
  InputServices chance(folder, parts[3]);
  Game game(table, items, view, chance);
  game.Language = "ru";
  try {
    game.LoadModule("x");
    game.NewGame();
    for (int picks = 0; picks < 64 && chance.Next() != 0xFF; ++picks) {
      game.PickAnswer(1 + chance.Next() % GameView::kAnswers);
    }
  } catch (const Error&) {
    // An error reaches the player in the error box; the model must stay usable after it.
    try {
      game.NewGame();
    } catch (const Error&) {
    }
  }
  return 0;
}
