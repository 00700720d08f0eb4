#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The folder a game is read from, and the one home of where each of its files lies. A value: made
// once when a program starts and handed to everything that reads the game, so that two folders
// can be read side by side (the checks of two campaigns, a worker thread beside the window).
//
// The names inside the folder are written as on Windows, backslash-led and in cp1251; the Name
// functions give them as the game writes them (for messages and letter-case checks), the Path
// functions resolve them as the game does.
class GameFolder {
 public:
  // Root is taken as it is; make it absolute first.
  explicit GameFolder(std::filesystem::path root);

  // The current directory, made absolute with its links resolved as the system reports it; for
  // the start of a program only.
  static GameFolder Current();

  const std::filesystem::path& Root() const { return root_; }

  // Root followed by Relative, as paths::GamePath resolves it.
  std::filesystem::path Path(std::string_view relative) const;
  // Whether Path, its links resolved, lies inside the folder, as every file the game reads must.
  bool Contains(const std::filesystem::path& path) const;

  // The folders of the game's files, under the root; every name below that lies in one begins
  // with it.
  static constexpr std::string_view kModulesFolder = "\\modules";
  static constexpr std::string_view kStringsFolder = "\\strings";
  static constexpr std::string_view kImagesFolder = "\\images";
  static constexpr std::string_view kBasesFolder = "\\bases";

  static std::string ScriptName();     // \init.txt
  static std::string SettingsName();   // \settings.ini
  static std::string CatalogueName();  // \bases\items.dat
  static std::string ItemPictureName(std::string_view image);
  static std::string ModulesName(std::string_view language);  // \modules\LANG
  static std::string ModuleName(std::string_view language, std::string_view module);
  static std::string PortraitFolderName();  // \images\npc
  static std::string PortraitName(std::string_view image);
  static std::string DefaultPortraitName();  // what a page without a portrait shows
  static std::string EncounterPageName(std::string_view page);     // \strings\PAGE.shm
  static std::string EncounterPictureName(std::string_view page);  // \images\add\PAGE.jpg
  static std::string StringsName(std::string_view language, std::string_view file);

  std::filesystem::path ScriptPath() const { return Path(ScriptName()); }
  std::filesystem::path SettingsPath() const { return Path(SettingsName()); }
  std::filesystem::path CataloguePath() const { return Path(CatalogueName()); }
  std::filesystem::path ItemPicturePath(std::string_view image) const {
    return Path(ItemPictureName(image));
  }
  std::filesystem::path ModulesPath(std::string_view language) const {
    return Path(ModulesName(language));
  }
  std::filesystem::path ModulePath(std::string_view language, std::string_view module) const {
    return Path(ModuleName(language, module));
  }
  std::filesystem::path PortraitFolderPath() const { return Path(PortraitFolderName()); }
  std::filesystem::path PortraitPath(std::string_view image) const {
    return Path(PortraitName(image));
  }
  std::filesystem::path DefaultPortraitPath() const { return Path(DefaultPortraitName()); }
  std::filesystem::path EncounterPagePath(std::string_view page) const {
    return Path(EncounterPageName(page));
  }
  std::filesystem::path EncounterPicturePath(std::string_view page) const {
    return Path(EncounterPictureName(page));
  }
  std::filesystem::path StringsPath(std::string_view language, std::string_view file) const {
    return Path(StringsName(language, file));
  }
  // The author's guide the editor's help shows.
  std::filesystem::path GuidePath() const { return Path("readme.txt"); }

  // True when the folder has any of init.txt, settings.ini and strings/.
  bool HoldsAGame() const;
  // What a folder without any of them is told, in Russian and then in English; cp1251.
  std::string NoGameMessage() const;

  friend bool operator==(const GameFolder&, const GameFolder&) = default;

 private:
  std::filesystem::path root_;
};

// The game folder of the running program, for the windows, which the program makes one of each
// of: installed once at start-up (and by a test for its own folder). Before any is installed, the
// current directory at the first call.
const GameFolder& ProgramGameFolder();
void InstallGameFolder(GameFolder folder);
