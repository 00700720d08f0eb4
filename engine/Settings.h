#pragma once

#include <string>

class GameFolder;

// The game folder's settings.ini, which the game, the editor and the checker all read.
namespace settings {

// The language of the game's texts and modules: [Language] Default, "ru" when it is not set, as
// settings.ini says now.
std::string Language(const GameFolder& folder);

}  // namespace settings
