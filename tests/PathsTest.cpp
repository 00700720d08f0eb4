#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/GameFolder.h"
#include "tests/ErrorText.h"
#include "tests/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// The game folder of the directory the test stands in.
GameFolder Game() {
  return GameFolder::Current();
}

class PathsInFolder : public testing::Test {
 protected:
  // Relative is a path of this system, in UTF-8.
  fs::path Under(const std::string& relative) const { return Game().Root() / relative; }

  TestFolder folder_;
};

// A folder made once keeps reading its own files wherever the process stands after.
TEST_F(PathsInFolder, AGameFolderIsAValueThatTheCurrentDirectoryDoesNotMove) {
  const GameFolder game = GameFolder::Current();
  EXPECT_TRUE(fs::equivalent(game.Root(), folder_.path()));
  folder_.Write("Strings/game.txt", "");
  fs::create_directories(folder_.path() / "saves");
  fs::current_path(folder_.path() / "saves");
  EXPECT_TRUE(fs::equivalent(game.Root(), folder_.path()));
  EXPECT_EQ(game.Path("\\strings\\game.txt"), game.Root() / "Strings/game.txt");
  EXPECT_EQ(GameFolder(folder_.path() / "saves").Path("\\strings\\game.txt"),
            folder_.path() / "saves/strings/game.txt");
}

TEST_F(PathsInFolder, BackslashesBecomeSeparators) {
  struct Case {
    std::string relative;
    std::string expected;
  };
  // Nothing exists yet, so each is also a path returned as written.
  const std::vector<Case> cases = {
      {"\\strings\\ru\\game.txt", "strings/ru/game.txt"},
      {"forest\\cave", "forest/cave"},
      {"\\No\\Such\\File.TXT", "No/Such/File.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game().Path(c.relative), Under(c.expected)) << c.relative;
  }
  folder_.Write("strings/ru/game.txt", "");
  EXPECT_EQ(Game().Path("\\strings\\ru\\game.txt"), Under("strings/ru/game.txt"));
}

TEST_F(PathsInFolder, LetterCaseFallsBack) {
  folder_.Write("Strings/RU/Game.TXT", "");
  folder_.Write("forest/Cave", "");
  EXPECT_EQ(Game().Path("\\strings\\ru\\game.txt"), Under("Strings/RU/Game.TXT"));
  EXPECT_EQ(Game().Path("FOREST\\cave"), Under("forest/Cave"));
  // A path that matches only in part is returned as written, not half resolved.
  EXPECT_EQ(Game().Path("\\strings\\ru\\other.txt"), Under("strings/ru/other.txt"));
}

TEST_F(PathsInFolder, ExactMatchWins) {
  folder_.Write("Modules/a.mdl", "");
  folder_.Write("modules/a.mdl", "");
  EXPECT_EQ(Game().Path("\\modules\\a.mdl"), Under("modules/a.mdl"));
  EXPECT_EQ(Game().Path("\\Modules\\a.mdl"), Under("Modules/a.mdl"));

  // The written path as a whole is missing, yet its folder exists as written.
  folder_.Write("data/X.txt", "");
  folder_.Write("Data/x.txt", "");
  EXPECT_EQ(Game().Path("\\data\\x.txt"), Under("data/X.txt"));
}

TEST_F(PathsInFolder, SeveralCaseVariantsGiveTheFirstInNameOrder) {
  // Written in an order unlike the name order, so that a listing order shows through.
  for (const std::string name :
       {"modules/b.MDL", "MODULES/b.mdl", "Modules/b.mdl", "MoDuLeS/b.mdl"}) {
    folder_.Write(name, "");
  }
  EXPECT_EQ(Game().Path("\\mODULES\\b.mdl"), Under("MODULES/b.mdl"));
  EXPECT_EQ(Game().Path("\\modules\\B.mdl"), Under("modules/b.MDL"));

  for (const std::string name : {"x/q.TXT", "x/Q.txt", "x/q.Txt"}) folder_.Write(name, "");
  EXPECT_EQ(Game().Path("x\\q.txt"), Under("x/Q.txt"));
}

TEST_F(PathsInFolder, CyrillicNamesIgnoreCase) {
  folder_.Write("modules/лес.mdl", "");
  folder_.Write("Ёлки/Ж.txt", "");
  EXPECT_EQ(Game().Path("\\modules\\" + std::string("Лес"_cp) + ".mdl"), Under("modules/лес.mdl"));
  EXPECT_EQ(Game().Path("\\modules\\" + std::string("лес"_cp) + ".mdl"), Under("modules/лес.mdl"));
  EXPECT_EQ(Game().Path(std::string("ёлки\\ж.TXT"_cp)), Under("Ёлки/Ж.txt"));
  // Е and Ё are different letters.
  EXPECT_EQ(Game().Path(std::string("елки\\ж.txt"_cp)), Under("елки/ж.txt"));
}

// Windows takes ".." back by the text alone, and so do we while the path stays in the folder.
TEST_F(PathsInFolder, DotsThatStayInsideAreTakenBack) {
  folder_.Write("forest/Cave", "");
  struct Case {
    std::string relative;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a\\..\\b.txt", "b.txt"},
      {"\\a\\.\\b\\..\\..\\c", "c"},
      {".\\forest\\.\\cave", "forest/Cave"},
      {"\\X\\..\\FOREST\\cave", "forest/Cave"},
      {"forest\\..\\forest\\CAVE", "forest/Cave"},
      // A path of this system inside a content path is one more subfolder.
      {"\\images\\npc\\/etc/passwd", "images/npc/etc/passwd"},
      {"/etc/passwd", "etc/passwd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game().Path(c.relative), Game().Root() / fs::path(c.expected)) << c.relative;
  }
}

// A content path once reached /etc/passwd.bmp through "..". The file above the game folder exists
// here, so only the refusal keeps it from being read.
TEST(PathsClimbing, LeavingTheGameFolderCountsAsMissing) {
  TestFolder outer;
  outer.Write("secret.bmp", "secret");
  fs::create_directories(outer.path() / "game" / "images");
  fs::current_path(outer.path() / "game");
  struct Case {
    std::string relative;
    std::string name;  // the one name returned inside the game folder
  };
  const std::vector<Case> cases = {
      {"..\\secret.bmp", "\\..\\secret.bmp"},
      {"\\..\\secret.bmp", "\\..\\secret.bmp"},
      {"\\images\\..\\..\\secret.bmp", "\\images\\..\\..\\secret.bmp"},
      {"images/../../secret.bmp", "\\images\\..\\..\\secret.bmp"},
      {"\\images\\npc\\/../../../secret.bmp", "\\images\\npc\\\\..\\..\\..\\secret.bmp"},
      {"..", "\\.."},
      {"..\\game\\images", "\\..\\game\\images"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    const fs::path path = Game().Path(c.relative);
    EXPECT_EQ(path, Game().Root() / c.name);
    EXPECT_FALSE(files::IsReadable(path));
    EXPECT_EQ(ErrorOf([&] { files::ReadAll(path); }), std::string("Не удалось открыть файл «"_cp) +
                                                          paths::Display(path) +
                                                          std::string("»: нет такого файла"_cp));
  }
}

// The game once followed a module that was a link to a file outside its folder and played its
// text. Content is read only from inside the folder once links are resolved; links that stay
// inside keep working, whatever letter case the name is written in.
TEST(PathsClimbing, LinksOutOfTheGameFolderCountAsMissing) {
  TestFolder outer;
  outer.Write("secret.mdl", "[1]\nLine=1\n");
  outer.Write("elsewhere/portrait.jpg", "x");
  outer.Write("game/modules/ru/real.mdl", "real");
  fs::current_path(outer.path() / "game");
  fs::create_symlink(outer.path() / "secret.mdl", "modules/ru/secret.mdl");
  fs::create_symlink("../../../secret.mdl", "modules/ru/relative.mdl");
  fs::create_symlink(outer.path() / "elsewhere", "images");
  fs::create_symlink("real.mdl", "modules/ru/alias.mdl");
  fs::create_symlink(Game().Root() / "modules", "chapters");
  struct Case {
    std::string relative;
    std::string expected;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"\\modules\\ru\\secret.mdl", ""},
      {"\\modules\\ru\\relative.mdl", ""},
      {"\\images\\portrait.jpg", ""},
      {"\\Images\\PORTRAIT.jpg", ""},
      {"\\modules\\ru\\alias.mdl", "modules/ru/alias.mdl"},
      {"\\chapters\\RU\\real.mdl", "chapters/ru/real.mdl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    const fs::path path = Game().Path(c.relative);
    if (c.expected.empty()) {
      EXPECT_EQ(path, Game().Root() / c.relative);
      EXPECT_FALSE(files::IsReadable(path));
    } else {
      EXPECT_EQ(path, Game().Root() / c.expected);
      EXPECT_TRUE(files::IsReadable(path));
      EXPECT_TRUE(Game().Contains(path));
    }
  }
  EXPECT_FALSE(Game().Contains("modules/ru/secret.mdl"));
  EXPECT_FALSE(Game().Contains(Game().Root() / "images" / "portrait.jpg"));
  EXPECT_TRUE(Game().Contains(Game().Root() / "modules" / "ru" / "missing.mdl"));

  // A game folder reached through a link of its own keeps its files, and its links out stay out.
  fs::create_directory_symlink(outer.path() / "game", outer.path() / "linked");
  const GameFolder linked(outer.path() / "linked");
  EXPECT_EQ(linked.Path("\\modules\\ru\\real.mdl"), linked.Root() / "modules/ru/real.mdl");
  EXPECT_EQ(linked.Path("\\Modules\\RU\\alias.mdl"), linked.Root() / "modules/ru/alias.mdl");
  EXPECT_EQ(linked.Path("\\modules\\ru\\secret.mdl"), linked.Root() / "\\modules\\ru\\secret.mdl");
}

TEST(PathsDisplay, CyrillicGivesCp1251AndComesBack) {
  const fs::path path = fs::path("/games/Сказ/Ёлки") / "лес.txt";
  EXPECT_EQ(paths::Display(path), std::string("/games/Сказ/Ёлки/лес.txt"_cp));
  EXPECT_EQ(paths::FromDisplay(paths::Display(path)), path);
  EXPECT_EQ(paths::FromDisplay("/games/Сказ/Ёлки/лес.txt"_cp), path);
  EXPECT_EQ(paths::Display("plain/name.txt"), "plain/name.txt");
}

}  // namespace
