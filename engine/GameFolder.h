#pragma once

#include <string>

// Whether the folder the game was started in is a game folder at all.
namespace game_folder {

// True when the game folder has any of init.txt, settings.ini and strings/.
bool HoldsAGame();

// What a folder without any of them is told, in Russian and then in English; cp1251.
std::string NoGameMessage();

}  // namespace game_folder
