// Save and Load of the main menu, and the save made when the game window closes: the whole game
// goes into the user's data folder and comes back exactly, and a save that cannot be loaded
// changes nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QMetaProperty>
#include <QVariant>
#include <filesystem>
#include <string>

#include "engine/SavedGame.h"
#include "engine/ScreenNumbers.h"
#include "engine/untFField.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "shell/untCMain.h"
#include "shell/untFMenu.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tests/UserHome.h"
#include "texts/GameTexts.h"

namespace {

namespace fs = std::filesystem;

// One module section under the number given, which serves both as header and as Line value. The
// views are turned into strings because they cannot be appended to a string with +.
std::string Line(int number, std::string_view face, std::string_view text, std::string_view go,
                 std::string_view res) {
  const std::string n = std::to_string(number);
  return "[" + n + "]\r\nLine=" + n + "\r\nFace=" + std::string(face) +
         "\r\nText=" + std::string(text) + "\r\nGo=" + std::string(go) +
         "\r\nRes=" + std::string(res) + "\r\n";
}

// Everything a save keeps, as one text: the game's fields, every slot's fields, the page.
std::string Snapshot(TfrmCMain& window) {
  std::string out;
  const auto fields = [&out](const QMetaObject& type, const void* record, const std::string& at) {
    // Goes through the properties the type registers with Qt, so a property added later joins the
    // comparison without a change here.
    for (int i = 0; i < type.propertyCount(); ++i) {
      const QMetaProperty property = type.property(i);
      const QVariant value = property.readOnGadget(record);
      // QVariant has no built-in conversion from std::string to QString, and toString would give
      // an empty text. Such values are therefore taken out directly.
      out += at + property.name() + "=" +
             (property.metaType() == QMetaType::fromType<std::string>()
                  ? value.value<std::string>()
                  : value.toString().toStdString()) +
             "\n";
    }
  };
  const Game& game = window.game();
  fields(Game::staticMetaObject, &game, "");
  const Inventory& items = window.inventory();
  for (std::size_t i = 0; i < items.Backpack.size(); ++i) {
    fields(TItem::staticMetaObject, &items.Backpack[i], "Backpack" + std::to_string(i) + ".");
  }
  for (std::size_t i = 0; i < items.EquipmentItems.size(); ++i) {
    fields(TItem::staticMetaObject, &items.EquipmentItems[i],
           "Equipment" + std::to_string(i) + ".");
  }
  out += "STD=" + window.frmFField1->STD->Caption() + "\n";
  for (const CaptionLabel* answer : window.frmFField1->Answers()) out += answer->Caption() + "\n";
  out += "Portret=" + window.frmFField1->Portret->storedPictureName().toStdString() + "\n";
  out += paths::Display(window.game().ShownPage().Picture) + "\n";
  return out;
}

class SavedGames : public ::testing::Test {
 protected:
  // The body runs once the members exist, and it writes the start module, its picture and the
  // module file before a test builds its window.
  SavedGames() {
    folder.Write("init.txt", "*gate\r\n");
    fs::create_directories(folder.path() / "images" / "npc");
    QImage face(4, 6, QImage::Format_RGB32);
    face.fill(Qt::darkRed);
    face.save(QString::fromStdString((folder.path() / "images" / "npc" / "face.bmp").string()),
              "BMP");
    folder.Write("modules/ru/gate.mdl",
                 "[Main]\r\nImage=face.bmp\r\n" + Line(1, "NPC", "At the gate", "", "G+3") +
                     Line(2, "Герой"_cp, "On", "3", "") +
                     Line(3, "NPC", "Further|on, \"quoted\" \\ too", "", "") +
                     Line(4, "Герой"_cp, "Back", "1", ""));
  }
  // The texts are global and would otherwise carry over into the next test.
  ~SavedGames() override {
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
  }

  fs::path SaveFile() const { return saved_game::FileFor(folder.path()); }

  // A game in progress, on the page after the gate, with something in every kind of slot.
  void Play(TfrmCMain& window) {
    window.frmFMenu1->MLStartClick();
    window.P1Click();
    window.inventory().AddRubies(2);
    window.inventory().EquipmentItems[5].ID = 2;
    window.inventory().EquipmentItems[5].Name = "ring ";
    // Spaces at the ends, quotes, a tab and a backslash: characters that a text format easily
    // loses or misreads.
    window.game().EncounterName = " \"a\"\tb\\ ";
    // Drops what was reported up to here, so a test sees only the errors of its own steps.
    services.errors.clear();
  }

  // Changes the first occurrence only. The path is made relative because the test folder reads and
  // writes by relative names.
  void ReplaceInSave(const std::string& from, const std::string& to) const {
    std::string bytes = folder.Read(SaveFile().lexically_relative(folder.path()).string());
    const std::size_t at = bytes.find(from);
    // Without this a text not found would leave a good save, and the test would fail later for an
    // unclear reason.
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    folder.Write(SaveFile().lexically_relative(folder.path()).string(), bytes);
  }

  TestFolder folder;
  // Built after folder, whose path it needs. The saves then land inside the test folder, as the
  // first test below checks.
  UserHome home{folder.path() / "home"};
  RecordingServices services;
};

TEST_F(SavedGames, ASaveLivesInTheUsersDataFolderNamedAfterTheGameFolder) {
  const fs::path file = SaveFile();
  EXPECT_EQ(file.parent_path(), folder.path() / "home" / "data" / "skaz" / "saves");
  // rfind with position 0 can match only at the start, so this tests a prefix. What follows the
  // dash tells apart game folders of the same name.
  EXPECT_EQ(file.filename().string().rfind(folder.path().filename().string() + "-", 0), 0u);
  EXPECT_NE(saved_game::FileFor(folder.path() / "other" / folder.path().filename()), file)
      << "a folder of the same name elsewhere has a save of its own";
}

TEST_F(SavedGames, LoadPutsBackTheWholeGameThatSaveWrote) {
  TfrmCMain window;
  Play(window);
  // Before the first save there is no file to name, so the text is empty.
  EXPECT_EQ(window.SaveFileText(), "");
  window.frmFMenu1->MLSaveClick();
  EXPECT_EQ(window.frmFField1->PH->Caption(), "Игра сохранена"_cp);
  EXPECT_EQ(window.SaveFileText(), paths::Display(SaveFile()));
  const std::string saved = Snapshot(window);

  window.P1Click();
  // Starts a new game over the saved one and changes the gold and the screen, so that a load which
  // restored only part of the state would show.
  window.frmFMenu1->MLStartClick();
  window.inventory().AddGold(100);
  window.ShowScreen(kMenuScreen);
  // If the state had not changed, the comparison after the load would prove nothing.
  ASSERT_NE(Snapshot(window), saved);
  window.frmFMenu1->MLLoadClick();
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  EXPECT_EQ(Snapshot(window), saved);
  // The bar in the module text is a line break on the page, while quotes and the backslash come
  // back unchanged.
  EXPECT_EQ(window.frmFField1->STD->Caption(), "Further\r\non, \"quoted\" \\ too");
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(services.errors.empty()) << services.errors.front();
}

TEST_F(SavedGames, ClosingTheWindowDuringAGameSavesItForTheNextRun) {
  std::string left;
  {
    // This window is destroyed at the end of the block, so the second one can get the game only
    // from the file.
    TfrmCMain window;
    Play(window);
    left = Snapshot(window);
    window.close();
  }
  ASSERT_TRUE(fs::exists(SaveFile()));
  TfrmCMain window;
  window.frmFMenu1->MLLoadClick();
  EXPECT_TRUE(window.game().GameStarted);
  EXPECT_EQ(Snapshot(window), left);
}

TEST_F(SavedGames, ClosingBeforeAnyGameWritesNoSave) {
  TfrmCMain window;
  window.close();
  EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(SavedGames, LoadWithoutASaveSaysSoAndShowsTheStory) {
  TfrmCMain window;
  // Building the window may already have reported something, and only the load is of interest
  // here.
  services.errors.clear();
  window.frmFMenu1->MLLoadClick();
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  // A missing save is told in the caption of the story screen and not in an error box.
  EXPECT_EQ(window.frmFField1->PH->Caption(), "Сохранённой игры нет"_cp);
  EXPECT_FALSE(window.game().GameStarted);
  EXPECT_TRUE(services.errors.empty());
}

// One way to spoil a save, with the single message expected for it.
struct BadSave {
  const char* name;
  const char* from;  // the text of a good save replaced, or null for a file of Bytes
  const char* to;
  const char* message;  // UTF-8, "%s" for the save's path
};

class BadSaves : public SavedGames, public ::testing::WithParamInterface<BadSave> {};

TEST_P(BadSaves, GiveOneMessageAndChangeNothing) {
  TfrmCMain window;
  Play(window);
  window.frmFMenu1->MLSaveClick();
  const BadSave& bad = GetParam();
  if (bad.from != nullptr) {
    ReplaceInSave(bad.from, bad.to);
  } else {
    // A folder in place of the file exists but cannot be read as one, which does not depend on the
    // permissions of the user running the test.
    fs::remove(SaveFile());
    fs::create_directory(SaveFile());
  }
  window.P1Click();
  // Moves the game away from the saved state, so a load that gave up halfway would leave a visible
  // difference.
  window.inventory().AddGold(7);
  const std::string before = Snapshot(window);
  window.frmFMenu1->MLLoadClick();
  EXPECT_EQ(Snapshot(window), before);
  // The table holds UTF-8 and the game reports in code page 1251. The path goes in after the
  // conversion, as Display already returns it in the form the message uses.
  std::string message = cp1251::FromUnicode(QString::fromUtf8(bad.message));
  message.replace(message.find("%s"), 2, paths::Display(SaveFile()));
  // Stops here if there is no message, since the next line reads the first one.
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(services.errors[0], message);
}

// The replaced texts must match what Play and Save leave in the file, so a change to either may
// need a change here. The last argument names the tests, so each name has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SavedGames, BadSaves,
    ::testing::Values(
        BadSave{"Unreadable", nullptr, nullptr,
                "Сохранённую игру не удаётся прочитать: %s. Игра не изменилась."},
        BadSave{"Damaged", "[Game]", "[Nothing]",
                "Сохранённая игра повреждена: %s. Игра не изменилась."},
        BadSave{"NotANumber", "LineOffset=2", "LineOffset=two",
                "Сохранённая игра повреждена: %s. Игра не изменилась."},
        BadSave{"OtherFormat", "Format=1", "Format=2",
                "Сохранённая игра %s записана в формате 2, а эта версия игры читает формат 1. "
                "Игра не изменилась."},
        BadSave{"ModuleGone", "Module=\"gate\"", "Module=\"gone\"",
                "Сохранённая игра %s идёт в модуле «gone», которого в игре больше нет. Игра не "
                "изменилась."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
