// The game's rules on their own: no window, no application object, a view that records what it is
// asked to show, and chance and phrases that the test decides.
#include "engine/Game.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>

#include "engine/ModuleTable.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// The view keeps the last thing shown of each kind, so a test can check what the player would see
// after a turn without any window.
class RecordingView : public GameView {
 public:
  void ShowText(const std::string& shown) override { text = shown; }
  void ShowAnswer(int n, const std::string& caption) override {
    // Answers are numbered from 1 and the array from 0, so answer 1 goes to answers[0].
    answers[static_cast<std::size_t>(n - 1)] = caption;
  }
  void ShowPortrait(const fs::path& picture) override {
    // The path is stored relative to the game folder and with forward slashes, so the tests can
    // compare it with plain text wherever the temporary folder lies.
    portrait = picture.lexically_relative(ProgramGameFolder().Root()).generic_string();
  }
  void ShowHint(const std::string& shown) override { hint = shown; }
  // The marker differs from anything ShowHint gets in these tests, so a test can tell that a note
  // was ended from a new hint being shown.
  void EndNote() override { hint = "(the hint again)"; }
  void ShowScreen(std::uint8_t n) override { screen = n; }

  std::string text;
  std::array<std::string, kAnswers> answers;
  std::string portrait;
  std::string hint;
  int screen = 0;
};

// Draws come from a queue (the lower bound when it runs dry); a phrase names its pool.
class ScriptedServices : public GameServices {
 public:
  ScriptedServices() : GameServices(ProgramGameFolder()) {}

  // The bounds are recorded whether or not a draw is queued, so a test can check the range asked
  // for. A queued value is handed out as it is, without being held to the bounds.
  std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi) override {
    ranges.emplace_back(lo, hi);
    if (draws.empty()) return lo;
    const std::int32_t value = draws.front();
    draws.pop_front();
    return value;
  }
  // Doing nothing keeps the queued draws in force when the game reseeds its chance.
  void Reseed() override {}
  void RandomPhrase(std::string_view, std::string_view pool, std::string& phrase) override {
    // The text shows which pool was asked for: the pool "hints" gives "<hints>".
    phrase = "<" + std::string(pool) + ">";
  }
  void ShowMissingFile(const fs::path& file) override {
    missing.push_back(file.lexically_relative(Folder().Root()).generic_string());
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  std::deque<std::int32_t> draws;
  std::vector<std::string> messages;
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  std::vector<std::string> missing;
};

// The last two fields may be left out, which gives a line that leads nowhere and pays nothing.
struct Line {
  int number;
  const char* face;  // "H" for the hero
  const char* text;
  const char* go = "";
  const char* res = "";
};

// Each line becomes a section named by its number, with the same number in its Line key. Numbers
// may be skipped, as in the test that goes from 2 to 7.
std::string ModuleFile(const std::vector<Line>& lines, const char* image = "") {
  std::string file = std::string("[Main]\r\nImage=") + image + "\r\n";
  for (const Line& line : lines) {
    // "H" stands for the hero's name in cp1251, the encoding of the game's files; other faces are
    // written as given.
    const std::string face = std::string(line.face) == "H" ? std::string("Герой"_cp) : line.face;
    file += "[" + std::to_string(line.number) + "]\r\nLine=" + std::to_string(line.number) +
            "\r\nFace=" + face + "\r\nText=" + line.text + "\r\nGo=" + line.go +
            "\r\nRes=" + line.res + "\r\n";
  }
  return file;
}

class Rules : public ::testing::Test {
 protected:
  Rules() {
    // The language names the folder in which modules are looked for, so it has to match the
    // modules/ru that WriteModule writes to.
    game.Language = "ru";
    // Gold and rubies can only be added when the catalogue has an entry with their ID. The names
    // are set because they appear in the hint bar, as in "Gold +5".
    items.Catalogue[kGoldItem].ID = kGoldItem;
    items.Catalogue[kRubyItem].ID = kRubyItem;
    items.Catalogue[kGoldItem].Name = "Gold";
    items.Catalogue[kRubyItem].Name = "Rubies";
    items.ResetBackpack();
  }

  void WriteModule(const std::string& name, const std::vector<Line>& lines,
                   const char* image = "") {
    folder.Write("modules/ru/" + name + ".mdl", ModuleFile(lines, image));
  }
  std::int32_t Gold() const {
    // Only the first slot is looked at, which is enough while gold is the first thing a test adds.
    // A first slot with anything else counts as no gold.
    return items.Backpack[0].ID == kGoldItem ? items.Backpack[0].Count : 0;
  }

  TestFolder folder;
  ModuleTable table;
  Inventory items;
  RecordingView view;
  ScriptedServices chance;
  // The game is built from the table, the inventory, the view and the services, so it is declared
  // after them and destroyed before them.
  Game game{table, items, view, chance};
};

TEST_F(Rules, ShowsALineWithTheHeroLinesAfterItAsAnswers) {
  WriteModule("guard", {{1, "NPC", "At the gate.|Who goes {there|here}?"},
                        {2, "H", "Let me in|please"},
                        {3, "H", ""},
                        {4, "H", "{Go|Leave}"},
                        {5, "NPC", "Not an answer"},
                        {6, "H", "Behind a line of the other side"}});
  game.LoadModule("guard");
  EXPECT_EQ(view.text, "At the gate.\r\nWho goes here?");
  EXPECT_EQ(view.answers[0], "1. Let me in|please") << "an answer keeps its bars";
  EXPECT_EQ(view.answers[1], "") << "an empty hero line is a blank answer";
  // The blank answer keeps its place, so the third one is still numbered 3 and the numbers match
  // the hero lines.
  EXPECT_EQ(view.answers[2], "3. Leave");
  EXPECT_EQ(view.answers[3], "");
  EXPECT_EQ(view.portrait, "images/races/darkelf/female/1.jpg") << "no picture named";
  EXPECT_EQ(game.ShownPage().Answers, view.answers);
  EXPECT_EQ(table.RowCount(), 6);
}

TEST_F(Rules, OffersAtMostFiveAnswers) {
  std::vector<Line> lines{{1, "NPC", "Choose"}};
  for (int n = 2; n <= 7; ++n) lines.push_back({n, "H", "answer"});
  WriteModule("many", lines);
  game.LoadModule("many");
  for (const std::string& answer : view.answers) EXPECT_FALSE(answer.empty());
  EXPECT_EQ(view.answers[4], "5. answer");
}

TEST_F(Rules, AnswersJumpOnlyToLineNumbers) {
  const struct {
    const char* go;
    bool jumps;
  } cases[] = {{"007", true}, {"7", true},   {"0", false},    {"", false},
               {"-5", false}, {"7a", false}, {"seven", false}};
  for (const auto& c : cases) {
    WriteModule("jumps", {{1, "NPC", "Start"}, {2, "H", "Go", c.go}, {7, "NPC", "Seventh"}});
    game.LoadModule("jumps");
    game.PickAnswer(1);
    EXPECT_EQ(view.text, c.jumps ? "Seventh" : "Start") << c.go;
    EXPECT_EQ(game.LineOffset, c.jumps ? 6 : 0) << c.go;
    EXPECT_EQ(view.answers[0], c.jumps ? "" : "1. Go") << c.go;
  }
}

TEST_F(Rules, ABlankAnswerOrALineOfTheOtherSideLeadsNowhere) {
  WriteModule("inert", {{1, "NPC", "Start"}, {2, "H", "", "3"}, {3, "NPC", "Third", "-1"}});
  game.LoadModule("inert");
  game.PickAnswer(2);
  game.PickAnswer(1);
  EXPECT_EQ(view.text, "Start") << "answer 1 is blank, and 2 was never offered";
  // ChooseAnswer is called directly to reach the line that PickAnswer would not offer, so the rule
  // is also kept one step further in.
  game.ChooseAnswer(2);
  EXPECT_EQ(game.ScriptCursor, 0) << "-1 on a line of the other side ends nothing";
}

TEST_F(Rules, AStarJumpLoadsTheModuleOrSaysItIsMissing) {
  WriteModule("first", {{1, "NPC", "First"}, {2, "H", "On", "*second"}, {3, "H", "Off", "*gone"}});
  WriteModule("second", {{1, "NPC", "Second"}}, "guard.jpg");
  folder.Write("images/npc/guard.jpg", "");
  game.LoadModule("first");
  // The missing module is tried first, because the page has to survive it for answer 1 to be
  // picked afterwards.
  game.PickAnswer(2);
  EXPECT_EQ(chance.missing, std::vector<std::string>{"modules/ru/gone.mdl"});
  EXPECT_EQ(view.text, "First") << "the page stays";
  game.PickAnswer(1);
  EXPECT_EQ(view.text, "Second");
  EXPECT_EQ(view.portrait, "images/npc/guard.jpg");
  EXPECT_EQ(table.Cell(ModuleTable::kText, 1), "") << "nothing of the first module is left";
}

// A module that is a link to a file outside the game folder was played; now it is as missing as a
// name with ".." that climbs out, and so is a portrait reached that way.
TEST_F(Rules, ContentLinkedFromOutsideTheFolderIsNotRead) {
  // The folder lies beside the game's and its path begins with the same characters, so comparing
  // the two paths as plain text would wrongly take it for a folder inside.
  const fs::path outside = folder.path().string() + "-outside";
  fs::create_directory(outside);
  std::ofstream(outside / "stolen.mdl") << ModuleFile({{1, "NPC", "Stolen"}, {2, "H", "On", "-1"}});
  std::ofstream(outside / "face.jpg") << "";
  WriteModule("first", {{1, "NPC", "First"}, {2, "H", "On", "*stolen"}}, "face.jpg");
  // The link's own path is relative to the current directory, so the test counts on the game
  // folder being the current one.
  fs::create_symlink(outside / "stolen.mdl", "modules/ru/stolen.mdl");
  // Creating a link does not create the folders above it, so they have to be there first.
  fs::create_directories("images/npc");
  fs::create_symlink(outside / "face.jpg", "images/npc/face.jpg");
  game.LoadModule("first");
  EXPECT_EQ(view.portrait, "images/races/darkelf/female/1.jpg");
  game.PickAnswer(1);
  // The file is named as the game asked for it, inside the game folder and with backslashes, and
  // not by the place the link leads to.
  EXPECT_EQ(chance.missing, std::vector<std::string>{"\\modules\\ru\\stolen.mdl"});
  EXPECT_EQ(view.text, "First") << "the page stays";
  game.LoadModule("stolen");
  EXPECT_EQ(view.text, "");
  // This folder was made outside the test folder, so it has to be removed here by name.
  fs::remove_all(outside);
}

TEST_F(Rules, GoldRewardsOfResultCodes) {
  // The five lines cover the forms of the code: a fixed sum with spaces around it, a range, a code
  // without a number, and one that is not G+. The last two have to pay nothing instead of failing.
  WriteModule("gold", {{1, "NPC", "Rewards", "", "G+1"},
                       {2, "H", "Fixed", "", "  G+10  "},
                       {3, "H", "Range", "", "G+2|9"},
                       {4, "H", "Nothing", "", "G+"},
                       {5, "H", "Other code", "", "G-5"}});
  game.LoadModule("gold");
  EXPECT_EQ(Gold(), 1) << "a line's own result is applied when it is shown";
  game.PickAnswer(1);
  game.PickAnswer(1);
  // The line paid 1 when it was shown and the answer 10 at each pick: 1 + 10 + 10 = 21. Staying on
  // the page does not pay the line's own 1 again.
  EXPECT_EQ(Gold(), 21) << "an answer that stays pays each time";
  chance.draws = {7};
  game.PickAnswer(2);
  EXPECT_EQ(Gold(), 28);
  // The two numbers around the bar reach the services as the lower and upper bound, and the 7
  // drawn between them makes 21 + 7 = 28.
  EXPECT_EQ(chance.ranges.back(), std::make_pair(2, 9));
  game.PickAnswer(3);
  game.PickAnswer(4);
  EXPECT_EQ(Gold(), 28);
}

TEST_F(Rules, ARewardStaysInTheHintBarUntilTheNextPageOrHint) {
  WriteModule("pay", {{1, "NPC", "Start"},
                      {2, "H", "Pay", "3", "G+4"},
                      {3, "NPC", "Paid", "", "G+1"},
                      {4, "H", "Stay"},
                      {5, "H", "On", "6"},
                      {6, "NPC", "Later"},
                      {7, "H", "Back", "3"}});
  game.LoadModule("pay");
  EXPECT_EQ(view.hint, "");
  game.PickAnswer(1);
  EXPECT_EQ(view.hint, "Gold +5") << "the answer's and the line's gold of one turn together";
  game.PickAnswer(1);
  EXPECT_EQ(view.hint, "Gold +5") << "an answer that leaves the page keeps the line";
  game.PickAnswer(2);
  EXPECT_EQ(view.hint, "(the hint again)") << "the next page ends it";
  game.PickAnswer(1);
  EXPECT_EQ(view.hint, "Gold +1") << "each turn's rewards are its own";
  // The hint takes the place of the reward, so there is no longer a note for the next page to end,
  // and the bar has to keep the hint.
  game.ShowNextHint();
  EXPECT_EQ(view.hint, "<hints>");
  game.PickAnswer(2);
  EXPECT_EQ(view.hint, "<hints>") << "a hint is no note to end";

  for (std::int32_t i = 0; i < Inventory::kBackpackSlots; ++i) items.Backpack[i].ID = kRubyItem;
  game.PickAnswer(1);
  EXPECT_EQ(view.text, "Paid");
  EXPECT_EQ(view.hint, "<hints>") << "gold that finds no slot is no reward";

  items.ResetBackpack();
  // An ID of 0 makes the gold entry count as absent. The backpack was emptied just before, so this
  // time the catalogue and not a lack of room is what stops the reward.
  items.Catalogue[kGoldItem].ID = 0;
  game.PickAnswer(2);
  game.PickAnswer(1);
  EXPECT_EQ(view.text, "Paid");
  EXPECT_EQ(view.hint.find('+'), std::string::npos)
      << "gold the catalogue lacks is lost, and no reward: " << view.hint;
}

TEST_F(Rules, ANewGameStartsWithAnEmptyBackpackAndEquipment) {
  folder.Write("init.txt", "*first\r\n");
  WriteModule("first", {{1, "NPC", "First"}});
  items.AddGold(41);
  items.AddRubies(2);
  // The equipment is filled directly and the backpack through the inventory's methods, so that
  // both have something for the new game to clear.
  items.EquipmentItems[3].ID = kRubyItem;
  game.NewGame();
  for (std::int32_t i = 0; i < Inventory::kBackpackSlots; ++i) {
    EXPECT_EQ(items.Backpack[i].ID, 0) << i;
  }
  EXPECT_EQ(items.EquipmentItems[3].ID, 0);
  EXPECT_EQ(view.text, "First");
}

// A new game whose script starts nothing would show a blank page; the player is told why.
TEST_F(Rules, AScriptThatStartsNothingSaysSo) {
  struct Case {
    const char* script;
    std::vector<std::string> messages;
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {"", {std::string("В кампании нет ни одной строки: init.txt пуст"_cp)}, {}},
      {"#only a note\r\n \x01\x02garbage\r\n*first\r\n",
       {std::string(
           "Кампании нечем начаться: в init.txt до строки 2 нет ни модуля, ни встречи"_cp)},
       {}},
      {"#one\r\n#two\r\n",
       {std::string(
           "Кампании нечем начаться: в init.txt до строки 2 нет ни модуля, ни встречи"_cp)},
       {}},
      {"*nowhere\r\n", {}, {"modules/ru/nowhere.mdl"}},
      {"*first\r\n", {}, {}},
  };
  WriteModule("first", {{1, "NPC", "First"}});
  for (const Case& one : cases) {
    folder.Write("init.txt", one.script);
    // The records are emptied for each case, because the services live as long as the test and
    // would otherwise still hold the earlier messages.
    chance.messages.clear();
    chance.missing.clear();
    game.NewGame();
    EXPECT_EQ(chance.messages, one.messages) << one.script;
    EXPECT_EQ(chance.missing, one.missing) << one.script;
  }
}

TEST_F(Rules, AnAdventureThatEndsHandsOnToTheScript) {
  folder.Write("init.txt", "#Prologue\r\n*first\r\n*second\r\n");
  WriteModule("first", {{1, "NPC", "First"}, {2, "H", "End", "-1"}});
  WriteModule("second", {{1, "NPC", "Second"}, {2, "H", "End", "-1"}});
  game.NewGame();
  // The cursor counts script lines from 0: the comment is 0, *first is 1 and *second is 2. It
  // stays on the line being played and moves when an answer with -1 ends that module.
  EXPECT_EQ(game.ScriptCursor, 1) << "the comment is passed over";
  EXPECT_EQ(view.text, "First");
  game.PickAnswer(1);
  EXPECT_EQ(game.ScriptCursor, 2);
  EXPECT_EQ(view.text, "Second");
  // Ending the last module twice shows that the cursor does not run past the end of the script,
  // however often the answer is picked.
  game.PickAnswer(1);
  game.PickAnswer(1);
  EXPECT_EQ(game.ScriptCursor, 2) << "the used-up script rests on its last line";
  EXPECT_EQ(view.text, "Second");
}

TEST_F(Rules, AnEncounterSeriesWithEachFind) {
  // The encounter's line gives its name, the number of repeats and the module that follows. The 3
  // repeats come after the first page, so four pages are played below before the village.
  folder.Write("init.txt", "*start\r\n$forest|3|village\r\n*village\r\n");
  // Each line of the file names a pool of phrases, and a page is made of one phrase from each,
  // followed by one for the find.
  folder.Write("strings/forest.shm", "trees\r\nbirds\r\n");
  for (const char* find : {"findgold", "findruby", "chest"}) {
    folder.Write(std::string("strings/") + find + ".shm", std::string(find) + "-pool\r\n");
  }
  folder.Write("images/add/forest.jpg", "");
  WriteModule("start", {{1, "NPC", "Start"}, {2, "H", "Leave", "-1"}});
  WriteModule("village", {{1, "NPC", "Village"}});
  game.NewGame();

  // The draws are queued before the pick, because the page is drawn up during it. The first
  // decides what is found and the second how much.
  chance.draws = {2, 5};  // a find of gold, 5 pieces
  game.PickAnswer(1);
  EXPECT_TRUE(game.InEncounter);
  EXPECT_EQ(game.EncounterName, "forest");
  // The third script line, counted from 0, is the village, so the way out of the series is already
  // settled when it starts.
  EXPECT_EQ(game.ResumeIndex, 2);
  EXPECT_EQ(view.text, "<trees> <birds> <findgold-pool> ");
  EXPECT_EQ(view.answers[0], "1. <next>");
  EXPECT_EQ(view.answers[1], "2. <takegold> (5)");
  EXPECT_EQ(view.portrait, "images/add/findgold.jpg");
  game.PickAnswer(2);
  EXPECT_EQ(Gold(), 5);
  EXPECT_EQ(view.hint, "Gold +5") << "the find taken, in the hint bar";
  EXPECT_EQ(view.text, "<oops>");
  EXPECT_EQ(view.answers[1], "");
  // Taking the find blanked the second answer, and a blank answer does nothing when picked, so the
  // gold cannot be collected again.
  game.PickAnswer(2);
  EXPECT_EQ(Gold(), 5) << "a find is taken once";

  chance.draws = {4, 3};  // rubies, 3 of them
  game.PickAnswer(1);
  EXPECT_EQ(view.answers[1], "2. <takeruby> (3)");
  game.PickAnswer(2);
  // The gold from the first page fills slot 0, so the rubies, being another kind, go to the next
  // one.
  EXPECT_EQ(items.Backpack[1].ID, kRubyItem);
  EXPECT_EQ(items.Backpack[1].Count, 3);
  EXPECT_EQ(view.hint, "Rubies +3");
  EXPECT_EQ(view.text, "<rubyfs>");

  chance.draws = {5};  // the chest, empty
  game.PickAnswer(1);
  EXPECT_EQ(game.ChestFound, 1);
  EXPECT_EQ(view.answers[1], "2. <openchest> (0)");
  game.PickAnswer(2);
  EXPECT_EQ(view.answers[1], "2. <openchest> (0)") << "taking the chest does nothing";

  chance.draws = {20};  // nothing found
  game.PickAnswer(1);
  EXPECT_EQ(view.text, "<trees> <birds> ");
  EXPECT_EQ(view.answers[1], "");
  EXPECT_EQ(view.portrait, "images/add/forest.jpg");
  // This is the fourth page, and the counter has gone down from 3 to 0, so the next pick leaves
  // the series.
  EXPECT_EQ(game.EncounterRepeats, 0);

  game.PickAnswer(1);
  EXPECT_FALSE(game.InEncounter);
  EXPECT_EQ(view.text, "Village");
  // The cursor is at the village's own line, index 2, so the end of that module would move the
  // script past it and not play it again.
  EXPECT_EQ(game.ScriptCursor, 2) << "the script goes on from the village's own line";
}

TEST_F(Rules, TheHintBarAndTheScreenGoThroughTheView) {
  game.ShowNextHint();
  EXPECT_EQ(view.hint, "<hints>");
  game.ShowScreen(7);
  // The game keeps the number itself as well as telling the view, so both are checked.
  EXPECT_EQ(game.Screen, 7);
  EXPECT_EQ(view.screen, 7);
}

TEST_F(Rules, ASecondGamePlaysItsOwnTableWithoutTouchingTheFirst) {
  WriteModule("guard", {{1, "NPC", "Guard", "", "G+3"}, {2, "H", "Pass", "1"}});
  game.LoadModule("guard");

  ModuleTable otherTable;
  Inventory otherItems;
  // The second inventory needs its own copy of the catalogue, as the first one's is filled in by
  // the fixture. The services are the one thing both games share.
  otherItems.Catalogue = items.Catalogue;
  otherItems.ResetBackpack();
  RecordingView otherView;
  Game other(otherTable, otherItems, otherView, chance);
  other.Language = "ru";
  // The text is put straight into the second table, so no module is loaded and a write to the
  // wrong table would show at once. Rows count from 0, so row 4 is the fifth line.
  otherTable.SetCell(ModuleTable::kText, 4, "Fifth");
  other.ShowLine(4);
  other.LineOffset = 4;

  EXPECT_EQ(otherView.text, "Fifth");
  EXPECT_EQ(view.text, "Guard");
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), "Guard");
  EXPECT_EQ(Gold(), 3);
  game.PickAnswer(1);
  EXPECT_EQ(Gold(), 6);
  EXPECT_EQ(otherItems.Backpack[0].ID, 0);
  EXPECT_EQ(other.LineOffset, 4);
}

// The files from memory, as a player of many campaigns hands out what it has read once.
class ServedFiles : public ScriptedServices {
 public:
  // The name is handed back unchanged, so the map's keys and the recorded requests are exactly the
  // names that the game asks for.
  fs::path GamePath(std::string_view relative) override { return std::string(relative); }
  bool IsReadable(const fs::path& file) override { return modules.count(file) > 0; }
  std::vector<std::string> LoadLines(const fs::path& file) override {
    asked.push_back(file.string());
    // Any file asked for as lines gives this one-line script, which is enough for NewGame to start
    // the guard module.
    return {"*guard"};
  }
  module_file::PlayerModule ReadModule(const fs::path& file) override {
    asked.push_back(file.string());
    // A file that is not in the map makes at() throw, so reading something that IsReadable would
    // deny fails the test and does not return an empty module.
    return modules.at(file);
  }

  std::map<fs::path, module_file::PlayerModule> modules;
  std::vector<std::string> asked;
};

TEST_F(Rules, ReadsTheGameFolderThroughItsServices) {
  ServedFiles served;
  ModuleTable::Row guard{"1", "NPC", "Served", "", ""};
  ModuleTable::Row pass{"2", std::string("Герой"_cp), "Pass", "*guard", ""};
  // The rows are keyed from 0, while their Line cells say 1 and 2. The key is spelled with
  // backslashes because that is how the game asks for the module.
  served.modules["\\modules\\ru\\guard.mdl"] = {"", "", {{0, guard}, {1, pass}}};
  Game other(table, items, view, served);
  other.Language = "ru";
  other.NewGame();
  EXPECT_EQ(view.text, "Served") << "nothing of it is on the disk";
  EXPECT_EQ(view.answers[0], "1. Pass");
  EXPECT_EQ(table.RowCount(), 2);
  other.PickAnswer(1);
  // The module appears twice because the jump back to it reads it again: the game keeps no copy of
  // its own, and holding on to files is left to the services.
  EXPECT_EQ(served.asked, (std::vector<std::string>{"\\init.txt", "\\modules\\ru\\guard.mdl",
                                                    "\\modules\\ru\\guard.mdl"}));
}

// The backpack's records through the inventory, and what its frames are told.
class StackWatcher : public Inventory::Observer {
 public:
  void SlotFilled(std::int32_t index) override {
    said.push_back("filled " + std::to_string(index));
  }
  void StackChanged(std::int32_t index) override {
    said.push_back("stack " + std::to_string(index));
  }
  // Both kinds of call go into one list, so their order can be checked along with their number.
  std::vector<std::string> said;
};

TEST(InventoryModel, StacksFindsOfAKindAndTellsWhichSlotChanged) {
  Inventory items;
  for (std::int32_t id : {1, 2}) {
    items.Catalogue[id].ID = id;
    items.Catalogue[id].Cost = 10 * id;
  }
  items.ResetBackpack();
  StackWatcher watcher;
  // The watcher is set after the reset, so what it records comes from the additions alone.
  items.SetObserver(&watcher);
  items.AddGold(2);
  items.AddRubies(1);
  items.AddGold(3);
  items.AddGold(0);
  // The first find of a kind fills a slot and a later one changes its stack. Adding 0 is not
  // reported at all, so four calls give three entries.
  EXPECT_EQ(watcher.said, (std::vector<std::string>{"filled 0", "filled 1", "stack 0"}));
  EXPECT_EQ(items.Backpack[0].Count, 5);
  EXPECT_EQ(items.Backpack[0].Cost, 10) << "a slot holds a copy of its catalogue entry";
  EXPECT_EQ(items.Backpack[1].ID, kRubyItem);
  EXPECT_FALSE(items.AddItem(3, 1)) << "no catalogue entry to copy";
}

}  // namespace
