// Whether the folder the game starts in holds a game, and what it says when it holds none.
#include "engine/GameFolder.h"

#include <gtest/gtest.h>

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "tests/TestFolder.h"

namespace {

TEST(GameFolder, AFolderWithoutInitSettingsOrStringsHoldsNoGame) {
  TestFolder folder;
  folder.Write("modules/ru/gate.mdl", "");
  folder.Write("readme.txt", "");
  // HoldsAGame takes no path, so the test counts on TestFolder being the folder the game starts
  // in.
  EXPECT_FALSE(game_folder::HoldsAGame());
  // Display's result goes into both halves of the message as it is; only the Russian words around
  // it pass through FromUnicode.
  const std::string path = paths::Display(folder.path());
  EXPECT_EQ(game_folder::NoGameMessage(),
            cp1251::FromUnicode(QString::fromUtf8("В папке «")) + path +
                cp1251::FromUnicode(QString::fromUtf8(
                    "» нет игры: нет init.txt, settings.ini и strings/. Запустите skaz "
                    "ПАПКА-ИГРЫ.\nThere is no game in the folder \"")) +
                path + "\": it has no init.txt, settings.ini or strings/. Run skaz GAME-FOLDER.");
}

TEST(GameFolder, AnyOfTheThreeInAnyCaseMakesAGameFolder) {
  for (const char* file : {"init.txt", "Settings.INI", "strings/ru/game.txt", "STRINGS/x"}) {
    // A new folder for each name, or the file of an earlier pass would make the later ones
    // succeed.
    TestFolder folder;
    folder.Write(file, "");
    EXPECT_TRUE(game_folder::HoldsAGame()) << file;
  }
}

}  // namespace
