/*
 * Builds the backslash-led name of each game file from fixed folders and the caller's parts, and
 * resolves such names under one root. The static name functions neither touch the disk nor check
 * their parts; Path hands the finished name and the root to paths::GamePath. One folder for the
 * whole program is kept apart from these values, set by InstallGameFolder or filled on first use.
 */
#include "platform/GameFolder.h"

#include <optional>
#include <system_error>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// The parts are views, so a temporary string among them, as in PortraitName, need only live until
// the call ends.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string name;
  for (const std::string_view part : parts) name += part;
  return name;
}

std::optional<GameFolder>& Installed() {
  static std::optional<GameFolder> folder;
  return folder;
}

}  // namespace

GameFolder::GameFolder(fs::path root) : root_(std::move(root)) {}

// When the system cannot name the current directory, as after its deletion, the root is the
// relative "." instead.
GameFolder GameFolder::Current() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return GameFolder(error ? fs::path(".") : std::move(folder));
}

fs::path GameFolder::Path(std::string_view relative) const {
  return paths::GamePath(root_, relative);
}

bool GameFolder::Contains(const fs::path& path) const {
  return paths::IsInFolder(path, root_);
}

std::string GameFolder::ScriptName() {
  return "\\init.txt";
}

std::string GameFolder::SettingsName() {
  return "\\settings.ini";
}

std::string GameFolder::CatalogueName() {
  return Joined({kBasesFolder, "\\items.dat"});
}

std::string GameFolder::ItemPictureName(std::string_view image) {
  return Joined({kImagesFolder, "\\items\\", image, ".bmp"});
}

std::string GameFolder::ModulesName(std::string_view language) {
  return Joined({kModulesFolder, "\\", language});
}

std::string GameFolder::ModuleName(std::string_view language, std::string_view module) {
  return Joined({kModulesFolder, "\\", language, "\\", module, ".mdl"});
}

std::string GameFolder::PortraitFolderName() {
  return Joined({kImagesFolder, "\\npc"});
}

// Image brings its own extension, as none is added: "1.jpg" gives \images\npc\1.jpg.
std::string GameFolder::PortraitName(std::string_view image) {
  return Joined({PortraitFolderName(), "\\", image});
}

std::string GameFolder::DefaultPortraitName() {
  return Joined({kImagesFolder, "\\races\\darkelf\\female\\1.jpg"});
}

std::string GameFolder::EncounterPageName(std::string_view page) {
  return Joined({kStringsFolder, "\\", page, ".shm"});
}

std::string GameFolder::EncounterPictureName(std::string_view page) {
  return Joined({kImagesFolder, "\\add\\", page, ".jpg"});
}

std::string GameFolder::StringsName(std::string_view language, std::string_view file) {
  return Joined({kStringsFolder, "\\", language, "\\", file});
}

bool GameFolder::HoldsAGame() const {
  std::error_code error;
  // A failed check counts as absence, as the error_code overloads report it without throwing. Only
  // strings must be a folder; the other two need just exist.
  return fs::exists(ScriptPath(), error) || fs::exists(SettingsPath(), error) ||
         fs::is_directory(Path(kStringsFolder), error);
}

std::string GameFolder::NoGameMessage() const {
  const std::string folder = paths::Display(root_);
  return std::string("В папке «"_cp) + folder +
         std::string(
             "» нет игры: нет init.txt, settings.ini и strings/. Запустите skaz "
             "ПАПКА-ИГРЫ."_cp) +
         "\nThere is no game in the folder \"" + folder +
         "\": it has no init.txt, settings.ini or strings/. Run skaz GAME-FOLDER.";
}

const GameFolder& ProgramGameFolder() {
  std::optional<GameFolder>& folder = Installed();
  if (!folder) folder = GameFolder::Current();
  return *folder;
}

// Assigns into the one static object, so a reference taken earlier from ProgramGameFolder shows
// the new folder.
void InstallGameFolder(GameFolder folder) {
  Installed() = std::move(folder);
}
