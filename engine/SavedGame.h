#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// Writes Game and Inventory into File, replacing it at once through a temporary file. Raises, in
// the game's language, when it cannot; an earlier save then stays as it was.
void Write(const Game& game, const Inventory& inventory, const std::filesystem::path& file);

// Puts the game saved in File back into Game and Inventory and shows its page. A file that cannot
// be read, one of another format, and one whose module no longer exists raise one message in the
// game's language and change nothing.
void Read(const std::filesystem::path& file, Game& game, Inventory& inventory);

// What a list of saves tells of one: its module and the text of its page.
struct Summary {
  std::string module;
  std::string text;
};
// None for a file that Read would refuse as unreadable, damaged or of another format.
std::optional<Summary> Describe(const std::filesystem::path& file);

}  // namespace saved_game
