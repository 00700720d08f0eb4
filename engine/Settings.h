#pragma once

#include <string>
#include <string_view>

class GameFolder;

// The game folder's settings.ini, which the game, the editor and the checker all read.
namespace settings {

// A value of settings.ini: its section, its key, and what it reads as when it is missing.
struct Key {
  std::string_view section;
  std::string_view key;
  std::string_view missing;
};

// The language of the game's texts and modules.
inline constexpr Key kLanguage{"Language", "Default", "ru"};
// The game's version, shown under the menu after its words.
inline constexpr Key kVersion{"Main", "Version", ""};
// Whether the game plays its sounds, and its music.
inline constexpr Key kSound{"Music", "Sound", "1"};
inline constexpr Key kMusic{"Music", "Music", "1"};

// The language of the game's texts and modules: [Language] Default, "ru" when it is not set, as
// settings.ini says now.
std::string Language(const GameFolder& folder);

}  // namespace settings
