#pragma once

#include <filesystem>
#include <string>

// The game folder's settings.ini, which the game, the editor and the checker all read.
namespace settings {

std::filesystem::path File();

// The language of the game's texts and modules: [Language] Default, "ru" when it is not set.
std::string Language();

}  // namespace settings
