#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Error.h"
#include "platform/Files.h"

class Game;
class Inventory;

// A game kept between runs: the whole of a game and what its hero carries, in one profile file
// per game folder. It lives in the user's data folder, since the game never writes its game folder.
namespace saved_game {

// The format this program writes and reads.
inline constexpr int kFormat = 1;

// $XDG_DATA_HOME/skaz/saves/NAME-HASH.ini: the game folder's name and a hash of its full path, so
// that two game folders of the same name keep their own saves.
std::filesystem::path FileFor(const std::filesystem::path& gameFolder);

// Raised by Write, which then writes nothing, for a save that Read would refuse: the page comes
// from a module the game no longer has («Здесь игру нельзя сохранить: модуля «mill» в игре нет»),
// or the save would not read back.
class Unloadable : public Error {
 public:
  explicit Unloadable(const std::string& message);
};

// Writes Game and Inventory into File, replacing it at once through a temporary file, over the
// file Expected only when one is given (the save as this copy of the game last found, read or
// wrote it): another copy's save raises save_file::ChangedElsewhere, and nothing is written.
// Returns the identity of the file written. Raises Unloadable, or in the game's language when it
// cannot write; an earlier save then stays as it was.
files::Identity Write(const Game& game, const Inventory& inventory,
                      const std::filesystem::path& file,
                      const std::optional<files::Identity>& expected = std::nullopt);

// Puts the game saved in File back into Game and Inventory and shows its page, and returns the
// identity of the file read. A file that cannot be read, one of another format, and one whose
// module no longer exists raise one message in the game's language and change nothing.
files::Identity Read(const std::filesystem::path& file, Game& game, Inventory& inventory);

// What a list of saves tells of one: its module and the text of its page.
struct Summary {
  std::string module;
  std::string text;
};
// None for a file that Read would refuse as unreadable, damaged or of another format.
std::optional<Summary> Describe(const std::filesystem::path& file);

}  // namespace saved_game
