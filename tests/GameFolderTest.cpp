// The game folder as a value: whether it holds a game, what it says when it holds none, and where
// each of its files lies.
#include "platform/GameFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "tests/TestFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(GameFolder, AFolderWithoutInitSettingsOrStringsHoldsNoGame) {
  TestFolder folder;
  folder.Write("modules/ru/gate.mdl", "");
  folder.Write("readme.txt", "");
  EXPECT_FALSE(folder.Game().HoldsAGame());
  const std::string path = paths::Display(folder.Game().Root());
  EXPECT_EQ(folder.Game().NoGameMessage(),
            cp1251::FromUnicode(QString::fromUtf8("В папке «")) + path +
                cp1251::FromUnicode(QString::fromUtf8(
                    "» нет игры: нет init.txt, settings.ini и strings/. Запустите skaz "
                    "ПАПКА-ИГРЫ.\nThere is no game in the folder \"")) +
                path + "\": it has no init.txt, settings.ini or strings/. Run skaz GAME-FOLDER.");
}

TEST(GameFolder, AnyOfTheThreeInAnyCaseMakesAGameFolder) {
  for (const char* file : {"init.txt", "Settings.INI", "strings/ru/game.txt", "STRINGS/x"}) {
    TestFolder folder;
    folder.Write(file, "");
    EXPECT_TRUE(folder.Game().HoldsAGame()) << file;
  }
}

// The language is asked for at every step of the editor that names a module: settings.ini is read
// again only once its status tells of a change, and then at once.
TEST(GameFolder, TheLanguageIsReadAgainOnlyWhenSettingsIniChanges) {
  TestFolder folder;
  EXPECT_EQ(settings::Language(folder.Game()), "ru") << "no settings.ini";
  const fs::path file = folder.Write("settings.ini", "[Language]\r\nDefault=en\r\n");
  EXPECT_EQ(settings::Language(folder.Game()), "en");
  const fs::file_time_type read = fs::last_write_time(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Language]\r\nDefault=de\r\n";
  fs::last_write_time(file, read);
  EXPECT_EQ(settings::Language(folder.Game()), "en") << "the same size and time: not read again";
  fs::last_write_time(file, read + std::chrono::seconds(2));
  EXPECT_EQ(settings::Language(folder.Game()), "de");
  fs::remove(file);
  EXPECT_EQ(settings::Language(folder.Game()), "ru");
}

// Two folders read side by side, each its own files, whatever the current directory.
TEST(GameFolder, TwoFoldersEachFindTheirOwnFiles) {
  TestFolder first;
  TestFolder second;
  first.Write("Init.txt", "");
  second.Write("modules/RU/Gate.mdl", "");
  const GameFolder a = first.Game();
  const GameFolder b = second.Game();
  EXPECT_TRUE(a.HoldsAGame());
  EXPECT_FALSE(b.HoldsAGame());
  EXPECT_EQ(a.ScriptPath(), a.Root() / "Init.txt");
  EXPECT_EQ(b.ScriptPath(), b.Root() / "init.txt");
  EXPECT_EQ(b.ModulePath("ru", "gate"), b.Root() / "modules/RU/Gate.mdl");
  EXPECT_EQ(a.ModulePath("ru", "gate"), a.Root() / "modules/ru/gate.mdl");
}

// Every reader of the game takes its names from here; the names are the game's own.
TEST(GameFolder, TheAddressesAreTheGamesNames) {
  const GameFolder game("/games/skaz");
  const struct {
    fs::path path;
    const char* expected;
  } cases[] = {
      {game.ScriptPath(), "/games/skaz/init.txt"},
      {game.SettingsPath(), "/games/skaz/settings.ini"},
      {game.CataloguePath(), "/games/skaz/bases/items.dat"},
      {game.ItemPicturePath("7"), "/games/skaz/images/items/7.bmp"},
      {game.ModulesPath("ru"), "/games/skaz/modules/ru"},
      {game.ModulePath("ru", "forest\\cave"), "/games/skaz/modules/ru/forest/cave.mdl"},
      {game.PortraitFolderPath(), "/games/skaz/images/npc"},
      {game.PortraitPath("elf.jpg"), "/games/skaz/images/npc/elf.jpg"},
      {game.DefaultPortraitPath(), "/games/skaz/images/races/darkelf/female/1.jpg"},
      {game.EncounterPagePath("road"), "/games/skaz/strings/road.shm"},
      {game.EncounterPicturePath("road"), "/games/skaz/images/add/road.jpg"},
      {game.StringsPath("en", "game.txt"), "/games/skaz/strings/en/game.txt"},
      {game.GuidePath(), "/games/skaz/readme.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.path, fs::path(c.expected));
}

}  // namespace
