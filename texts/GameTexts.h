#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameFolder;

// The wording of the game, from the files of the chosen language under "\strings\": the numbered
// game texts of "game.txt", the key=value object texts of "objects.txt", and the phrase pools,
// one file per pool, from which a random phrase is drawn.
namespace texts {

// The files of a language's strings the two tables are read from.
inline constexpr std::string_view kGameTextsFile = "game.txt";
inline constexpr std::string_view kObjectTextsFile = "objects.txt";

// The lines of "game.txt" that the programs show by number, counting from 1.
// The game's name.
inline constexpr std::int32_t kTitleText = 10;
// The main menu's entries from the top, each a caption and after it its explanation: 18 and 19
// for New game, up to 28 and 29 for Exit.
inline constexpr std::int32_t kFirstMenuText = 18;
inline constexpr std::int32_t kLastMenuText = 29;
// The words before the version number under the menu.
inline constexpr std::int32_t kVersionText = 35;
// The missing-file message, its "%s" standing for the file.
inline constexpr std::int32_t kMissingFileFormat = 37;

// Loaded once at start and kept for the whole run.
std::vector<std::string>& GameTexts();
std::vector<std::string>& ObjectTexts();

// Fills both tables anew from Folder's strings of Language, showing the missing-file message for a
// file that cannot be read. A run starts here: every missing file may be reported again.
void LoadTextTables(const GameFolder& folder, std::string_view language);

// Line N of "game.txt", counting from 1. Raises "List index out of bounds (N-1)" for a line the
// file does not have.
std::string GameText(std::int32_t n);
// The game's name, line 10: the title of the game window and the first part of the editor's.
std::string GameTitle();

// Sets Value to the value of Key; leaves it as passed when Key is empty or no line has it.
void ObjectText(std::string_view key, std::string& value);
// The value of the first line with Key, if any.
std::optional<std::string> FindObjectText(std::string_view key);

// Sets Phrase to a random line of the pool's file, its templates expanded; leaves it as passed,
// after the missing-file message, when the file cannot be read, and when it has no lines.
void RandomPhrase(const GameFolder& folder, std::string_view language, std::string_view pool,
                  std::string& phrase);

// Replaces each {...} block by the part of its content after the first "|".
std::string ExpandTemplate(std::string_view s);

// Game text 37 with the file's path in place of its "%s"; a built-in wording of the same form
// when game text 37 is not available.
std::string MissingFileMessage(const std::filesystem::path& file);
// The missing-file message in a modal message box, once for each file from the loading of the
// text tables on: a pool the hint timer draws from every 20 seconds is reported once, not at
// every tick.
void ShowMissingFile(const std::filesystem::path& file);

}  // namespace texts
