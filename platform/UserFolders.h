#pragma once

#include <filesystem>

// The user's own folders, outside every game folder: what the game keeps between runs lives there.
namespace user_folders {

// $XDG_DATA_HOME/skaz, by default ~/.local/share/skaz.
std::filesystem::path Data();
// $XDG_CONFIG_HOME/skaz, by default ~/.config/skaz.
std::filesystem::path Config();
// $XDG_STATE_HOME/skaz, by default ~/.local/state/skaz.
std::filesystem::path State();

}  // namespace user_folders
