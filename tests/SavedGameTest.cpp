// Save and Load of the main menu through the list of saves, the autosave written at every page and
// when the game window closes, and Continue after a restart: the whole game goes into the user's
// data folder and comes back exactly, a save that cannot be loaded changes nothing, and nothing
// the player saved is written over without a question.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEventLoop>
#include <QImage>
#include <QMetaProperty>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/SaveSlots.h"
#include "engine/SavedGame.h"
#include "engine/ScreenNumbers.h"
#include "platform/Cp1251.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Timer.h"
#include "shell/MenuEntries.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFJournal.h"
#include "shell/untFMenu.h"
#include "shell/untFSlots.h"
#include "tests/FileSizeLimit.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "tests/UserHome.h"
#include "texts/GameTexts.h"
#include "widgets/PictureBox.h"

namespace {

namespace fs = std::filesystem;

// Drives a whole main window against a temporary game folder and home, with questions, errors and
// messages recorded by the services. Line builds the sections of a small module with two pages;
// the fixture writes it, Play takes a game to the second page, and SaveInto and LoadFrom go
// through the menu and the slot list. Snapshot turns the state and the shown page into one text,
// so that one comparison covers a whole game. A reply must be queued in services.replies before
// the click that asks for it: 0 goes ahead, 1 cancels.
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
  // Walks the properties by reflection, so a property added to Game or TItem later is compared
  // without a change here. The prefix keeps equal names of different slots apart, as in
  // "Backpack0.Name=" and "Equipment5.Name=".
  const auto fields = [&out](const QMetaObject& type, const void* record, const std::string& at) {
    for (int i = 0; i < type.propertyCount(); ++i) {
      const QMetaProperty property = type.property(i);
      const QVariant value = property.readOnGadget(record);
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
  // From here on it is what the form shows, not what the game holds: a load that restored the
  // fields but did not redraw the page, its answers or its portrait would still give a different
  // text.
  out += "STD=" + window.frmFField1->STD->Caption() + "\n";
  for (const CaptionLabel* answer : window.frmFField1->Answers()) out += answer->Caption() + "\n";
  out += "Portret=" + window.frmFField1->Portret->storedPictureName().toStdString() + "\n";
  out += paths::Display(window.game().ShownPage().Picture) + "\n";
  return out;
}

// The members are built before the constructor's body writes the module, and each test makes its
// window after that, so the window starts with the folder complete.
class SavedGames : public ::testing::Test {
 protected:
  SavedGames() {
    folder.Write("init.txt", "*gate\r\n");
    fs::create_directories(folder.path() / "images" / "npc");
    // A real picture, small as it is, so that the portrait the module names can be read from
    // images/npc.
    QImage face(4, 6, QImage::Format_RGB32);
    face.fill(Qt::darkRed);
    face.save(QString::fromStdString((folder.path() / "images" / "npc" / "face.bmp").string()),
              "BMP");
    // Page 1 has the answer "On", which goes to 3; page 3 has the answer "Back", which goes to 1.
    // P1Click therefore swaps the two pages, and the tests use it to leave the page that was
    // saved. The text of 3 carries a line break written as "|", a comma, quotes and a backslash,
    // which a save has to bring back unchanged.
    folder.Write("modules/ru/gate.mdl",
                 "[Main]\r\nImage=face.bmp\r\n" + Line(1, "NPC", "At the gate", "", "G+3") +
                     Line(2, "Герой"_cp, "On", "3", "") +
                     Line(3, "NPC", "Further|on, \"quoted\" \\ too", "", "") +
                     Line(4, "Герой"_cp, "Back", "1", ""));
  }
  ~SavedGames() override {
    // These tables are reached through functions and outlive the fixture, so they are emptied lest
    // one test's texts reach the next.
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
  }

  // The same file as slot 1: the tests save with SaveInto(window, 1) and then look for the result
  // here.
  fs::path SaveFile() const { return saved_game::FileFor(folder.path()); }
  // Slot 0 is the autosave; the others are the player's own.
  fs::path SlotFile(int slot) const { return save_slots::FileOf(folder.path(), slot); }

  // Choosing a slot that already holds a save asks a question, so a reply has to be queued first.
  // A finished save returns to the story, a cancelled one stays on the list.
  static void SaveInto(TfrmCMain& window, int slot) {
    window.frmFMenu1->MLSaveClick();
    window.frmFSlots1->Choose(slot);
  }
  static void LoadFrom(TfrmCMain& window, int slot) {
    window.frmFMenu1->MLLoadClick();
    window.frmFSlots1->Choose(slot);
  }

  // A game in progress, on the page after the gate, with something in every kind of slot.
  void Play(TfrmCMain& window) {
    // No game is under way in a new window, so this start asks nothing and the list of questions
    // is still empty when Play returns.
    window.frmFMenu1->MLStartClick();
    window.P1Click();
    // Set directly, after the autosave of the page just opened: until the next page or the close,
    // these values are in memory and not yet on the disk.
    window.inventory().AddRubies(2);
    window.inventory().EquipmentItems[5].ID = 2;
    // The space at the end, like the outer spaces, quotes, tab and backslash of EncounterName
    // below, would be lost or misread if the save trimmed its values or did not escape them.
    window.inventory().EquipmentItems[5].Name = "ring ";
    window.game().EncounterName = " \"a\"\tb\\ ";
    // Tests count errors from zero after Play, and some expect exactly one.
    services.errors.clear();
  }

  // Edits the save on the disk behind the game's back, changing the first match alone. The
  // assertion ends this helper and not the test that called it, which goes on with the failure
  // recorded.
  void ReplaceInSave(const std::string& from, const std::string& to) const {
    // The test folder's Read and Write take a path relative to the folder, while SaveFile gives a
    // full one.
    std::string bytes = folder.Read(SaveFile().lexically_relative(folder.path()).string());
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    folder.Write(SaveFile().lexically_relative(folder.path()).string(), bytes);
  }

  TestFolder folder;
  // Declared after folder, whose path it needs, and so destroyed before it.
  UserHome home{folder.path() / "home"};
  RecordingServices services;
};

TEST_F(SavedGames, ASaveLivesInTheUsersDataFolderNamedAfterTheGameFolder) {
  const fs::path file = SaveFile();
  EXPECT_EQ(file.parent_path(), folder.path() / "home" / "data" / "skaz" / "saves");
  // rfind with position 0 looks at the start alone, so this is a test for a prefix: the folder's
  // name, then "-" and a part that tells apart folders of one name.
  EXPECT_EQ(file.filename().string().rfind(folder.path().filename().string() + "-", 0), 0u);
  EXPECT_NE(saved_game::FileFor(folder.path() / "other" / folder.path().filename()), file)
      << "a folder of the same name elsewhere has a save of its own";
}

TEST_F(SavedGames, LoadPutsBackTheWholeGameThatSaveWrote) {
  TfrmCMain window;
  Play(window);
  // The autosave of the pages played so far does not count as the player's save here; the text is
  // filled by the save into slot 1.
  EXPECT_EQ(window.SaveFileText(), "");
  SaveInto(window, 1);
  EXPECT_EQ(window.frmFField1->PH->Caption(), "Игра сохранена"_cp);
  EXPECT_EQ(window.SaveFileText(), paths::Display(SaveFile()));
  const std::string saved = Snapshot(window);

  // Moves away from the save in several ways: back to page 1, then a new game, then gold and
  // another screen. The reply 0 agrees to lose the game that has gone on since the save.
  window.P1Click();
  services.replies.push_back(0);
  window.frmFMenu1->MLStartClick();
  window.inventory().AddGold(100);
  window.ShowScreen(kMenuScreen);
  // Without a difference at this point the equality after the load would prove nothing.
  ASSERT_NE(Snapshot(window), saved);
  LoadFrom(window, 1);
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  EXPECT_EQ(Snapshot(window), saved);
  EXPECT_EQ(window.frmFField1->PH->Caption(), "") << "nothing of before stays in the hint bar";
  EXPECT_EQ(window.frmFField1->STD->Caption(), "Further\r\non, \"quoted\" \\ too");
  EXPECT_TRUE(services.errors.empty()) << services.errors.front();
}

TEST_F(SavedGames, ClosingTheWindowDuringAGameKeepsItForContinueAfterARestart) {
  std::string left;
  {
    // The inner scope destroys the first window before the second is made, which stands for a
    // restart: what the second one knows can come from the files alone.
    TfrmCMain window;
    EXPECT_FALSE(window.frmFMenu1->MLContinue->isEnabled());
    EXPECT_EQ(window.frmFMenu1->Selected, kNewGameEntry);
    Play(window);
    left = Snapshot(window);
    // Play changed the inventory after the last page's autosave, so the comparison at the end
    // holds only if the close writes the autosave once more.
    window.close();
  }
  ASSERT_TRUE(fs::exists(SlotFile(save_slots::kAutosave)));
  EXPECT_FALSE(fs::exists(SaveFile())) << "the close writes the autosave, not the player's slot";
  TfrmCMain window;
  EXPECT_TRUE(window.frmFMenu1->MLContinue->isEnabled());
  EXPECT_EQ(window.frmFMenu1->Selected, kContinueEntry) << "highlighted in place of New game";
  // 13 is Enter, which runs the highlighted entry, here Continue.
  window.FormKeyUp(13);
  EXPECT_TRUE(window.game().GameStarted);
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  EXPECT_EQ(Snapshot(window), left);
}

TEST_F(SavedGames, ContinueTakesTheSaveWrittenLast) {
  std::string saved;
  {
    TfrmCMain window;
    Play(window);
    SaveInto(window, 4);
    saved = Snapshot(window);
  }
  // The slot written after the autosave, as a save made on another day would be.
  fs::last_write_time(SlotFile(4), fs::last_write_time(SlotFile(0)) + std::chrono::hours(1));
  TfrmCMain window;
  window.frmFMenu1->MLResumeClick();
  EXPECT_EQ(Snapshot(window), saved);
}

TEST_F(SavedGames, ClosingBeforeAnyGameWritesNoSave) {
  TfrmCMain window;
  window.close();
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_FALSE(fs::exists(SlotFile(save_slots::kAutosave)));
}

TEST_F(SavedGames, LoadWithoutASaveSaysSoAndStaysOnTheMenu) {
  TfrmCMain window;
  services.errors.clear();
  // Cleared so that the comparison below sees what Load says and nothing from the window's start.
  services.messages.clear();
  window.frmFMenu1->MLLoadClick();
  EXPECT_EQ(window.game().Screen, kMenuScreen);
  // The absence of a save is told as a message and not as an error, and the list of slots is not
  // opened at all.
  EXPECT_EQ(services.messages, std::vector<std::string>{std::string("Сохранённой игры нет"_cp)});
  EXPECT_FALSE(window.game().GameStarted);
  EXPECT_TRUE(services.errors.empty());
}

TEST_F(SavedGames, TheAutosaveFollowsEveryPageAndNeverWritesOverTheSlots) {
  TfrmCMain window;
  Play(window);
  SaveInto(window, 2);
  const std::string slot = folder.Read(SlotFile(2).lexically_relative(folder.path()).string());
  // Reads the file afresh at each call, so the calls before and after a page can be compared.
  const auto autosave = [&] {
    return folder.Read(SlotFile(0).lexically_relative(folder.path()).string());
  };
  const std::string before = autosave();
  window.P1Click();
  EXPECT_NE(autosave(), before) << "the new page is in the autosave";
  // The page is now "At the gate", whose answer is "On". "Back" is the answer just chosen, which
  // the journal in the save keeps.
  EXPECT_NE(autosave().find("Back"), std::string::npos);
  EXPECT_EQ(folder.Read(SlotFile(2).lexically_relative(folder.path()).string()), slot);
  window.close();
  EXPECT_EQ(folder.Read(SlotFile(2).lexically_relative(folder.path()).string()), slot);
}

TEST_F(SavedGames, SavingOverAUsedSlotAsksFirst) {
  TfrmCMain window;
  Play(window);
  SaveInto(window, 3);
  const std::string first = folder.Read(SlotFile(3).lexically_relative(folder.path()).string());
  EXPECT_TRUE(services.questions.empty()) << "an empty slot is written without a question";
  // Moves to the other page, so that a second save differs from the first and an overwrite can be
  // told from a refusal by the bytes.
  window.P1Click();
  services.replies.push_back(1);
  SaveInto(window, 3);
  ASSERT_EQ(services.questions.size(), 1u);
  EXPECT_EQ(services.questions[0], "В ячейке 3 уже есть сохранённая игра. Записать поверх неё?"_cp);
  EXPECT_EQ(folder.Read(SlotFile(3).lexically_relative(folder.path()).string()), first);
  EXPECT_EQ(window.game().Screen, kSlotsScreen) << "Отмена leaves the list open";
  services.replies.push_back(0);
  // Chosen directly and not through SaveInto, because the list is still open after the cancelled
  // question.
  window.frmFSlots1->Choose(3);
  EXPECT_NE(folder.Read(SlotFile(3).lexically_relative(folder.path()).string()), first);
  EXPECT_EQ(window.game().Screen, kStoryScreen);
}

// A save is one that Load takes: a page of a module the game no longer has is not saved at all,
// where it once said «Игра сохранена» for a save Load then refused.
TEST_F(SavedGames, AGameInAModuleThatIsGoneIsNotSaved) {
  TfrmCMain window;
  Play(window);
  // The game stands in module "gate", so renaming its file takes the module away from under a
  // running game.
  fs::rename(folder.path() / "modules/ru/gate.mdl", folder.path() / "modules/ru/mill.mdl");
  SaveInto(window, 2);
  EXPECT_EQ(services.errors, std::vector<std::string>{std::string(
                                 "Здесь игру нельзя сохранить: модуля «gate» в игре нет"_cp)});
  EXPECT_FALSE(fs::exists(SlotFile(2)));
  // The refusal sits in Write itself and not just in the menu, and it comes before a file is left
  // behind.
  EXPECT_THROW(saved_game::Write(window.game(), window.inventory(), SlotFile(3)),
               saved_game::Unloadable);
  EXPECT_FALSE(fs::exists(SlotFile(3)));

  fs::rename(folder.path() / "modules/ru/mill.mdl", folder.path() / "modules/ru/gate.mdl");
  saved_game::Write(window.game(), window.inventory(), SlotFile(3));
  const std::string saved = Snapshot(window);
  window.P1Click();
  // Read is given the game and the inventory, not the window, yet Snapshot also compares the
  // captions, so reading has to redraw the page too.
  saved_game::Read(SlotFile(3), window.game(), window.inventory());
  EXPECT_EQ(Snapshot(window), saved) << "what is written reads back";
}

// Two copies of the game in one game folder: each save is the one this copy last found, read or
// wrote, and another copy's is written over only when the player says so.
TEST_F(SavedGames, AnotherCopysSaveIsNotWrittenOverUnasked) {
  TfrmCMain window;
  Play(window);
  SaveInto(window, 2);
  const auto slot = [&](int n) {
    return folder.Read(SlotFile(n).lexically_relative(folder.path()).string());
  };
  std::string theirs = slot(2);
  // Replaces the 11 characters of the key and its sign with 12, so "LineOffset=2" becomes
  // "LineOffset=12". The file need only differ from what this window wrote; the test never loads
  // it.
  theirs.replace(theirs.find("LineOffset="), 11, "LineOffset=1");
  folder.Write(SlotFile(2).lexically_relative(folder.path()).string(), theirs);
  // Two questions come in this order: first that the slot is in use, then that its file is no
  // longer the one this window knows. Agreeing to the first does not answer the second.
  services.replies = {0, 1};  // Записать поверх, then Отмена for the other copy's save
  SaveInto(window, 2);
  const std::string question(save_file::kOverwriteQuestion);
  ASSERT_EQ(services.questions.size(), 2u);
  EXPECT_EQ(services.questions[1], question);
  EXPECT_EQ(slot(2), theirs);
  services.replies = {0, 0};
  SaveInto(window, 2);
  EXPECT_NE(slot(2), theirs);

  // The autosave of every page too, and between the look and the rename as well.
  services.questions.clear();
  // Runs after the save has looked at the file and before the new one takes its place, the moment
  // when another copy could still slip in. The hook removes itself at its first call, so that it
  // acts once.
  save_file::SetBeforeRename([&](const fs::path& file) {
    save_file::SetBeforeRename({});
    folder.Write(file.lexically_relative(folder.path()).string(), theirs);
  });
  services.replies = {1};
  window.P1Click();
  // The hook is global and refers to variables of this test, so it must not outlast the test even
  // if no save called it.
  save_file::SetBeforeRename({});
  EXPECT_EQ(services.questions, std::vector<std::string>{question});
  EXPECT_EQ(slot(save_slots::kAutosave), theirs);
}

// Exit, the close box and the terminal's q ask when the save fails, where the game once ended
// and everything since the last save was lost.
TEST_F(SavedGames, AnEndWhoseSaveFailsAsksFirst) {
  TfrmCMain window;
  Play(window);
  // Comes after the last autosave, so this gold would be lost if the game ended without a save.
  window.inventory().AddGold(1000);
  const std::string question = std::string("Игру не удалось сохранить: Не удалось записать «"_cp) +
                               paths::Display(SlotFile(save_slots::kAutosave)) +
                               std::string("»: файл слишком велик. Выйти без сохранения?"_cp);
  {
    // A save does not fit in this limit, so writing fails until the scope ends, and both ways out
    // below meet the same failure.
    const FileSizeLimit full(64);
    services.replies = {1};  // Остаться
    window.frmFMenu1->MLExitClick();
    EXPECT_EQ(services.questions, std::vector<std::string>{question});
    // The services record the end of the program instead of ending it, which lets the test tell a
    // refused exit from an accepted one.
    EXPECT_TRUE(services.endCodes.empty());
    services.replies = {1};
    EXPECT_FALSE(window.close()) << "the close box asks the same";
    EXPECT_EQ(services.questions.size(), 2u);
    services.replies = {0};  // Выйти
    window.frmFMenu1->MLExitClick();
  }
  EXPECT_EQ(services.endCodes, std::vector<int>{0});
  // The limit is gone by now, and the count of three below shows that the close after an accepted
  // exit raised no fourth question.
  EXPECT_TRUE(window.close()) << "once left, nothing more is asked";
  EXPECT_EQ(services.questions.size(), 3u);
}

TEST_F(SavedGames, TheListShowsEachSlotAndTheOldSingleSaveAsSlotOne) {
  {
    TfrmCMain window;
    Play(window);
    // Written straight to the path of the single save, without the slot list, to show that the
    // list finds it as slot 1.
    saved_game::Write(window.game(), window.inventory(), saved_game::FileFor(folder.path()));
  }
  folder.Write(SlotFile(5).lexically_relative(folder.path()).string(), "garbage");
  TfrmCMain window;
  window.frmFMenu1->MLLoadClick();
  ASSERT_EQ(window.game().Screen, kSlotsScreen);
  const auto entries = window.frmFSlots1->Entries();
  EXPECT_EQ(window.frmFSlots1->SlotsTitle->Caption(), "Загрузить игру"_cp);
  const std::string autosave = entries[0]->Caption();
  EXPECT_EQ(autosave.rfind("0. Автосохранение: "_cp, 0), 0u) << autosave;
  // The line break of the page shows as a space, so that an entry stays on one line: "Further|on"
  // in the module reads "Further on" here.
  EXPECT_NE(autosave.find(", gate: «Further on, \"quoted\" \\ too»"_cp), std::string::npos)
      << autosave;
  EXPECT_EQ(entries[1]->Caption().rfind("1. ", 0), 0u);
  EXPECT_NE(entries[1]->Caption().find(", gate: «Further"_cp), std::string::npos);
  EXPECT_EQ(entries[2]->Caption(), "2. Пусто"_cp);
  EXPECT_FALSE(entries[2]->isEnabled()) << "an empty slot cannot be loaded";
  EXPECT_EQ(entries[5]->Caption(), "5. Повреждено"_cp);
  services.errors.clear();
  // A damaged slot, unlike an empty one, can be chosen: the player gets the reason, and the list
  // stays open for another choice.
  window.frmFSlots1->Choose(5);
  EXPECT_EQ(window.game().Screen, kSlotsScreen);
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(services.errors[0].rfind("Сохранённая игра повреждена"_cp, 0), 0u);
  // 27 is Escape, which leaves the list for the menu.
  window.FormKeyUp(27);
  EXPECT_EQ(window.game().Screen, kMenuScreen);
  window.frmFMenu1->MLLoadClick();
  // A digit key chooses the slot of that number.
  window.FormKeyUp('1');
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  // Counted from zero: the page is section 3 of the module, so its offset is 2.
  EXPECT_EQ(window.game().LineOffset, 2);
}

// A line wider than the list ends in an ellipsis at the list's edge, where it was cut mid-letter;
// a screen reader still reads all of it.
TEST(SlotList, ALineTooLongForTheListEndsInAnEllipsis) {
  TfrmFSlots list;
  const std::string caption = std::string(
      "0. Автосохранение: 29.12.2026 22:17, epilogue: «Тропа петляет между замшелыми елями, "
      "ветер шумит в кронах»"_cp);
  list.ShowEntries(std::string("Загрузить игру"_cp), {caption}, {true}, 0);
  CaptionLabel* line = list.Slot0;
  const QString whole = cp1251::ToUnicode(caption);
  // The test means something only if the text is too wide for the label in the font in use.
  ASSERT_GT(line->fontMetrics().horizontalAdvance(whole), line->contentsRect().width());

  // The label keeps its full caption and shortens it only when it draws, so the result has to be
  // compared as pixels. This reference label has the same size, font, colours and alignment, and a
  // text already shortened by Qt.
  CaptionLabel shortened(&list);
  shortened.setGeometry(line->geometry());
  shortened.setFont(line->font());
  shortened.setPalette(line->palette());
  shortened.setAlignment(line->alignment());
  shortened.setText(
      line->fontMetrics().elidedText(whole, Qt::ElideRight, line->contentsRect().width()));
  EXPECT_EQ(line->grab().toImage(), shortened.grab().toImage());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), whole);
}

TEST_F(SavedGames, UpAndDownPassOverTheSlotsThatCannotBeChosen) {
  TfrmCMain window;
  Play(window);
  SaveInto(window, 6);
  window.FormKeyUp(27);
  window.frmFMenu1->MLLoadClick();
  EXPECT_EQ(window.frmFSlots1->Selected, 0) << "the autosave, written with the slot";
  // Slots 1 to 5 are empty, so Down (40) goes from 0 straight to 6 and then round to 0 again, and
  // Up (38) goes round the other way.
  window.FormKeyUp(40);
  EXPECT_EQ(window.frmFSlots1->Selected, 6);
  window.FormKeyUp(40);
  EXPECT_EQ(window.frmFSlots1->Selected, 0);
  window.FormKeyUp(38);
  EXPECT_EQ(window.frmFSlots1->Selected, 6);
  // A widget can take the focus only in a visible window, so the focus is checked only when the
  // window is shown.
  EXPECT_TRUE(window.frmFSlots1->Slot6->hasFocus() || !window.isVisible());
}

TEST_F(SavedGames, NewGameAsksBeforeReplacingAGameKeptOnlyInTheAutosave) {
  TfrmCMain window;
  Play(window);
  const std::string page = window.frmFField1->STD->Caption();
  services.replies.push_back(1);
  window.frmFMenu1->MLStartClick();
  ASSERT_EQ(services.questions.size(), 1u);
  EXPECT_EQ(services.questions[0],
            "Начать новую игру? Автосохранение текущей игры будет заменено."_cp);
  EXPECT_EQ(window.frmFField1->STD->Caption(), page) << "Отмена keeps the game";
  // The save makes the difference: the same click asked a moment ago and now starts a new game at
  // once, with the count of questions still at 1.
  SaveInto(window, 2);
  window.frmFMenu1->MLStartClick();
  EXPECT_EQ(services.questions.size(), 1u) << "the game is kept in slot 2: nothing to lose";
  EXPECT_EQ(window.frmFField1->STD->Caption(), "At the gate");
}

TEST_F(SavedGames, TheJournalKeepsThePagesReadWithTheAnswersAcrossASaveAndALoad) {
  TfrmCMain window;
  Play(window);
  using Entry = Game::JournalEntry;
  const auto pages = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Entry& entry : window.game().Journal()) out.emplace_back(entry.Page, entry.Answer);
    return out;
  };
  // An answer is kept with its number and belongs to the page it was given on. The page still open
  // has none yet, so its second text is empty.
  const std::vector<std::pair<std::string, std::string>> read = {
      {"At the gate", "1. On"}, {"Further\r\non, \"quoted\" \\ too", ""}};
  EXPECT_EQ(pages(), read);
  SaveInto(window, 2);
  window.P1Click();
  // Three pages: the gate, the second page, now with "1. Back", and the gate again. Loading has to
  // drop the third and clear that answer.
  ASSERT_EQ(pages().size(), 3u);
  EXPECT_EQ(pages()[1].second, "1. Back");
  LoadFrom(window, 2);
  EXPECT_EQ(pages(), read) << "the journal of the save, not of the game left";

  window.FormKeyUp(keys::kKeyH);
  EXPECT_EQ(window.game().Screen, kJournalScreen);
  const QString text = window.frmFJournal1->JournalText->toPlainText();
  // Pages are set apart by an empty line, the answer follows an arrow, and a page without an
  // answer gets no arrow. The "\r\n" of the page becomes a single "\n" here.
  EXPECT_EQ(text, QStringLiteral("At the gate\n→ 1. On\n\nFurther\non, \"quoted\" \\ too"));
  const QScrollBar* bar = window.frmFJournal1->JournalText->verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum()) << "the newest page in view";
  window.FormKeyUp(keys::kEscape);
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  window.FormKeyUp(keys::kKeyH);
  window.FormKeyUp(keys::kKeyH);
  EXPECT_EQ(window.game().Screen, kStoryScreen) << "H again returns to the story";

  services.replies.push_back(0);
  window.frmFMenu1->MLStartClick();
  EXPECT_EQ(pages().size(), 1u) << "a new game starts a new journal";
}

TEST_F(SavedGames, ARewardNoteStartsTheHintTimerAgain) {
  TfrmCMain window;
  window.frmFMenu1->MLStartClick();
  const Timer& hints = *window.frmFField1->Timer1;
  // Two seconds of the hint's time gone, on the event loop's precise clock as the timer's own.
  QEventLoop waiting;
  QTimer::singleShot(2000, Qt::PreciseTimer, &waiting, &QEventLoop::quit);
  waiting.exec();
  const int before = hints.RemainingTime();
  window.game().ShowNote(std::string("Золото +3"_cp));
  // Left running, the timer could only have come nearer its event; started again, it is two
  // seconds further off, less what a busy machine takes between the note and this line.
  EXPECT_GT(hints.RemainingTime(), before);
}

// One way to spoil a good save, with the one message it must give. With a null from, the test puts
// a folder in the place of the save, and to is not used.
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
  SaveInto(window, 1);
  const BadSave& bad = GetParam();
  if (bad.from != nullptr) {
    ReplaceInSave(bad.from, bad.to);
  } else {
    fs::remove(SaveFile());
    // A folder exists under the save's name but cannot be read as a file. Taking away read
    // permission would not do, since root reads the file all the same.
    fs::create_directory(SaveFile());
  }
  // The game must differ from the save when the load is tried; otherwise a load that wrongly took
  // part of the file could pass unseen.
  window.P1Click();
  window.inventory().AddGold(7);
  window.frmFMenu1->MLLoadClick();
  // Taken with the list already open, so that a difference can come only from the choice of the
  // slot.
  const std::string before = Snapshot(window);
  window.frmFSlots1->Choose(1);
  EXPECT_EQ(Snapshot(window), before);
  std::string message = cp1251::FromUnicode(QString::fromUtf8(bad.message));
  // The path goes in after the conversion, because Display already gives it in the encoding of the
  // recorded messages.
  message.replace(message.find("%s"), 2, paths::Display(SaveFile()));
  ASSERT_EQ(services.errors.size(), 1u);
  EXPECT_EQ(services.errors[0], message);
}

// The texts replaced must stand in the save that Play leads to: "LineOffset=2" holds because Play
// ends on the third section, and "Format=1" because that is the format written. If either changes,
// ReplaceInSave fails before the load is tried. The names become parts of the test names, so they
// must be unique and made of letters, digits or underscores.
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
