/*
 * Looks for three marks of a game in the game folder, any one of which is enough, and builds the
 * two-language text for a folder that has none.
 */
#include "engine/GameFolder.h"

#include <filesystem>
#include <system_error>

#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

namespace game_folder {

bool HoldsAGame() {
  std::error_code error;
  // With an error code these calls return false rather than throw, so a path that cannot be
  // examined counts as absent.
  return std::filesystem::exists(paths::GamePath("\\init.txt"), error) ||
         std::filesystem::exists(settings::File(), error) ||
         std::filesystem::is_directory(paths::GamePath("\\strings"), error);
}

std::string NoGameMessage() {
  const std::string folder = paths::Display(paths::GameFolder());
  return std::string("В папке «"_cp) + folder +
         std::string(
             "» нет игры: нет init.txt, settings.ini и strings/. Запустите skaz "
             "ПАПКА-ИГРЫ."_cp) +
         "\nThere is no game in the folder \"" + folder +
         "\": it has no init.txt, settings.ini or strings/. Run skaz GAME-FOLDER.";
}

}  // namespace game_folder
