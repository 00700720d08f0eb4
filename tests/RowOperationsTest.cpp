// The row operations of the module document: rows moved, inserted, deleted, duplicated and
// pasted, each one step, with the numbers and line jumps of every row following; the rows as
// text for the clipboard; the limit of rows; and the lines a save removes from the file.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "editor/ModuleDocument.h"
#include "editor/RowsText.h"
#include "engine/Game.h"
#include "engine/GameView.h"
#include "engine/ModuleFile.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "tests/TestFolder.h"

namespace {

using Span = ModuleDocument::Span;

const std::string kHero(std::string("Герой"_cp));

// Line, face, text, go, result; one row a line.
const std::vector<ModuleTable::Row> kJumps = {
    {"1", "NPC", "Start", "", ""},    {"2", kHero, "To four", "4", ""},
    {"3", kHero, "End", "-1", ""},    {"4", "NPC", "Four", "", ""},
    {"5", kHero, "Back", "1", "G+1"}, {"6", kHero, "Cellar", "*cellar", ""},
};

// The text of the page the game shows.
class PageText : public GameView {
 public:
  // Each page replaces the one before, so text holds the last page shown. A pick that shows no new
  // page leaves the old text standing.
  void ShowText(const std::string& shown) override { text = shown; }
  void ShowAnswer(int, const std::string&) override {}
  void ShowPortrait(const std::filesystem::path&) override {}
  void ShowHint(const std::string&) override {}
  void ShowScreen(std::uint8_t) override {}

  std::string text;
};

// The game on Table from its first line, the answers Picks chosen in turn: the text of each page
// it shows.
std::vector<std::string> Played(ModuleTable& table, const std::vector<int>& picks) {
  // Plays on the caller's table itself, not on a saved file, so it sees the rows exactly as the
  // operation left them.
  Inventory items;
  items.Catalogue[kGoldItem].ID = kGoldItem;
  items.ResetBackpack();
  PageText view;
  GameServices services(ProgramGameFolder());
  Game game(table, items, view, services);
  game.StartModule();
  // The result is one entry longer than the picks. On kJumps the picks {1, 1} give Start, then
  // Four through the first answer below Start, then Start again through Back.
  std::vector<std::string> pages{view.text};
  for (const int pick : picks) {
    game.PickAnswer(pick);
    pages.push_back(view.text);
  }
  return pages;
}

// The section is named by the line passed in, while the Line key keeps what the row itself says,
// so the two may differ.
std::string Section(std::int32_t line, const ModuleTable::Row& row) {
  const std::string number = std::to_string(line);
  return "[" + number + "]\r\nLine=" + row[0] + "\r\nFace=" + row[1] + "\r\nText=" + row[2] +
         "\r\nGo=" + row[3] + "\r\nRes=" + row[4] + "\r\n";
}

// Sections are numbered by position from 1. The [Main] section is no row of the table; the save
// test looks for it to see that it survives.
std::string ModuleOf(const std::vector<ModuleTable::Row>& rows) {
  std::string module = "[Main]\r\nName=Jumps\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    module += Section(static_cast<std::int32_t>(i + 1), rows[i]);
  }
  return module;
}

// "N text -> Go" of every row up to the row count.
std::vector<std::string> Lines(const ModuleTable& table) {
  // Empty cells keep their separators: a page without a jump ends in "-> ", and a blank row
  // without even a number reads "  -> ".
  std::vector<std::string> lines;
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    lines.push_back(table.Cell(ModuleTable::kLine, row) + " " +
                    table.Cell(ModuleTable::kText, row) + " -> " +
                    table.Cell(ModuleTable::kGo, row));
  }
  return lines;
}

// Every cell the editor reaches, and the row count.
std::pair<std::vector<ModuleTable::Row>, std::int32_t> Snapshot(const ModuleTable& table) {
  // Reads past the row count up to the editor's limit, so cells left behind below the last row
  // count as a difference too.
  std::vector<ModuleTable::Row> rows;
  for (std::int32_t row = 0; row < module_file::kEditorLines; ++row) {
    rows.push_back(table.CellsOf(row));
  }
  return {rows, table.RowCount()};
}

class RowOperations : public ::testing::Test {
 protected:
  // Opening again replaces the rows of the previous module, which lets one test run many cases
  // from the same start.
  void Open(const std::vector<ModuleTable::Row>& rows) {
    folder.Write("jumps.mdl", ModuleOf(rows));
    document.Open(folder.path() / "jumps.mdl");
  }

  TestFolder folder;
  ModuleTable table;
  ModuleDocument document{table};
};

// Each case runs one operation on a fresh kJumps and checks the span returned, the rows, the game
// played on them, the name of the undo step and the undo.
TEST_F(RowOperations, RenumberEveryLineAndJumpAndUndoInOneStep) {
  struct Case {
    const char* name;
    std::function<std::optional<Span>(ModuleDocument&)> act;
    // The rows to select afterwards, or nothing when the operation had no effect.
    std::optional<Span> made;
    std::vector<std::string> lines;
    std::string step;
    // Answers counted from 1 among those below the page shown.
    std::vector<int> picks;
    std::vector<std::string> played;
  };
  const std::vector<ModuleTable::Row> pasted = {
      {"4", kHero, "Pasted A", "5", ""},
      {"5", "NPC", "Pasted B", "", ""},
      {"9", kHero, "Pasted C", "2", "G+1"},
  };
  // Only jumps to lines are renumbered. The -1 and the *cellar read the same in every case below.
  const std::vector<std::string> unchanged = {"1 Start -> ", "2 To four -> 4",
                                              "3 End -> -1", "4 Four -> ",
                                              "5 Back -> 1", "6 Cellar -> *cellar"};
  const Case cases[] = {
      {"up at the top does nothing",
       [](ModuleDocument& d) {
         // The block already touches the top, so there is no row to change places with and no undo
         // step is made.
         return d.MoveUp({0, 1});
       },
       std::nullopt,
       unchanged,
       "",
       {1, 1},
       {"Start", "Four", "Start"}},
      {"down at the bottom does nothing",
       [](ModuleDocument& d) {
         // Rows 4 and 5 are the last two; the block as a whole has nowhere to go.
         return d.MoveDown({4, 2});
       },
       std::nullopt,
       unchanged,
       "",
       {1, 1},
       {"Start", "Four", "Start"}},
      {"the last row up",
       [](ModuleDocument& d) {
         // Cellar passes Back, so below Four the way to Start is now the second answer, and the
         // second pick is 2.
         return d.MoveUp({5, 1});
       },
       Span{4, 1},
       {"1 Start -> ", "2 To four -> 4", "3 End -> -1", "4 Four -> ", "5 Cellar -> *cellar",
        "6 Back -> 1"},
       "перемещение строки 6 вверх",
       {1, 2},
       {"Start", "Four", "Start"}},
      {"the first row down",
       [](ModuleDocument& d) {
         return d.MoveDown({0, 1});
       },
       Span{1, 1},
       {"1 To four -> 4", "2 Start -> ", "3 End -> -1", "4 Four -> ", "5 Back -> 2",
        "6 Cellar -> *cellar"},
       "перемещение строки 1 вниз",
       {},
       {"To four"}},
      {"two rows up",
       [](ModuleDocument& d) {
         return d.MoveUp({3, 2});
       },
       Span{2, 2},
       {"1 Start -> ", "2 To four -> 3", "3 Four -> ", "4 Back -> 1", "5 End -> -1",
        "6 Cellar -> *cellar"},
       "перемещение строк 4–5 вверх",
       {1, 1},
       {"Start", "Four", "Start"}},
      {"a new row at the top",
       [](ModuleDocument& d) { return d.InsertLine(0); },
       Span{0, 1},
       {"1  -> ", "2 Start -> ", "3 To four -> 5", "4 End -> -1", "5 Four -> ", "6 Back -> 2",
        "7 Cellar -> *cellar"},
       "новая строка 1",
       {},
       {""}},
      {"a new row past the last",
       [](ModuleDocument& d) { return d.InsertLine(99); },
       Span{6, 1},
       {"1 Start -> ", "2 To four -> 4", "3 End -> -1", "4 Four -> ", "5 Back -> 1",
        "6 Cellar -> *cellar", "7  -> "},
       "новая строка 7",
       {1, 1},
       {"Start", "Four", "Start"}},
      {"a jump target deleted",
       [](ModuleDocument& d) {
         return d.DeleteLines({3, 1});
       },
       Span{3, 1},
       {"1 Start -> ", "2 To four -> ", "3 End -> -1", "4 Back -> 1", "5 Cellar -> *cellar"},
       "удаление строки 4",
       {1, 3},
       {"Start", "Start", "Start"}},
      {"the first rows deleted",
       [](ModuleDocument& d) {
         return d.CutLines({0, 2});
       },
       Span{0, 1},
       {"1 End -> -1", "2 Four -> ", "3 Back -> ", "4 Cellar -> *cellar"},
       "вырезание строк 1–2",
       {},
       {"End"}},
      {"rows duplicated, their jump among them to the copy",
       [](ModuleDocument& d) {
         return d.Duplicate({1, 3});
       },
       Span{4, 3},
       {"1 Start -> ", "2 To four -> 4", "3 End -> -1", "4 Four -> ", "5 To four -> 7",
        "6 End -> -1", "7 Four -> ", "8 Back -> 1", "9 Cellar -> *cellar"},
       "копия строк 2–4",
       {1, 1, 1},
       {"Start", "Four", "Four", "Start"}},
      {"three rows pasted",
       [&](ModuleDocument& d) { return d.Paste(1, pasted); },
       Span{1, 3},
       {"1 Start -> ", "2 Pasted A -> 3", "3 Pasted B -> ", "4 Pasted C -> 5", "5 To four -> 7",
        "6 End -> -1", "7 Four -> ", "8 Back -> 1", "9 Cellar -> *cellar"},
       "вставка строк 2–4",
       {1, 2, 1},
       {"Start", "Pasted B", "Four", "Start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The module is loaded anew, so neither the rows nor the undo history of the last case reach
    // this one.
    Open(kJumps);
    const auto before = Snapshot(table);
    EXPECT_EQ(c.act(document), c.made);
    EXPECT_EQ(Lines(table), c.lines);
    EXPECT_EQ(document.Modified(), c.made.has_value());
    EXPECT_EQ(Played(table, c.picks), c.played) << "the game plays the rows as they stand";
    // A case without effect has no step to name or undo; the checks above have already compared
    // its rows and the modified state.
    if (!c.made) continue;
    EXPECT_EQ(document.History().undoText(), QString::fromStdString(c.step));
    EXPECT_EQ(document.History().count(), 1);
    document.History().undo();
    EXPECT_TRUE(Snapshot(table) == before) << "one undo restores every cell";
    EXPECT_FALSE(document.Modified());
  }
}

// Where each row's line jump leads, by the texts of the two rows.
std::set<std::string> Leads(const ModuleTable& table) {
  // Takes only tables whose jumps are empty or line numbers: std::stoi throws on a name such as
  // *cellar. A line past the last row shows as "?". Rows are named by text and kept in a set, so
  // two tables with the same rows in another order compare equal, as long as the texts differ.
  std::set<std::string> leads;
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    const std::string& go = table.Cell(ModuleTable::kGo, row);
    if (go.empty()) continue;
    const std::int32_t target = std::stoi(go) - 1;
    leads.insert(table.Cell(ModuleTable::kText, row) + " -> " +
                 (target < table.RowCount() ? table.Cell(ModuleTable::kText, target) : "?"));
  }
  return leads;
}

// Every row jumps, two of them into the rows cut and one of the rows cut out of them.
const std::vector<ModuleTable::Row> kCrossed = {
    {"1", kHero, "Start", "3", ""}, {"2", kHero, "A", "5", ""}, {"3", kHero, "B", "6", ""},
    {"4", kHero, "C", "5", ""},     {"5", kHero, "D", "2", ""}, {"6", kHero, "E", "4", ""},
};

// Cut, then pasted in the same table, rows move: every jump leads to the line it led to before.
TEST_F(RowOperations, CutAndPasteInOneTableIsAMove) {
  // pasteAt counts rows in the table as it is after the cut. In the first case the cut of C and D
  // leaves Start, A, B, E, and a paste at row 1 puts them between Start and A.
  struct Case {
    const char* name;
    Span cut;
    std::int32_t pasteAt;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"two rows up two rows", {3, 2}, 1, {"Start", "C", "D", "A", "B", "E"}},
      {"two rows to the top", {3, 2}, 0, {"C", "D", "Start", "A", "B", "E"}},
      {"two rows to the end", {3, 2}, 4, {"Start", "A", "B", "E", "C", "D"}},
      {"the first row down", {0, 1}, 3, {"A", "B", "C", "Start", "D", "E"}},
      {"the last rows to the top", {4, 2}, 0, {"D", "E", "Start", "A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kCrossed);
    const std::set<std::string> before = Leads(table);
    const auto untouched = Snapshot(table);
    // The cells are taken before the cut, while they still carry the numbers and jumps of the old
    // order.
    const std::vector<ModuleTable::Row> taken = document.CellsOf(c.cut);
    ASSERT_TRUE(document.CutLines(c.cut));
    const auto afterCut = Snapshot(table);
    // The rows pass through text as they would on the clipboard, so the paste has only their cells
    // to go by.
    const rows_text::Decoded clipboard =
        rows_text::Decode(rows_text::Encode(taken, rows_text::Form::kEditor));
    EXPECT_EQ(document.Paste(c.pasteAt, clipboard.rows), (Span{c.pasteAt, c.cut.count}));
    std::vector<std::string> order;
    for (std::int32_t row = 0; row < table.RowCount(); ++row) {
      order.push_back(table.Cell(ModuleTable::kText, row));
      EXPECT_EQ(table.Cell(ModuleTable::kLine, row), std::to_string(row + 1));
    }
    EXPECT_EQ(order, c.order);
    // The jump of A into the cut rows was emptied by the cut, so it can only be right here if the
    // paste restored it. In the first case it was 5, and becomes 3, the new line of D.
    EXPECT_EQ(Leads(table), before);
    document.History().undo();
    EXPECT_TRUE(Snapshot(table) == afterCut) << "the paste undone alone";
    document.History().undo();
    EXPECT_TRUE(Snapshot(table) == untouched);
  }

  // Once moved, the same rows pasted again are copies, as any paste.
  Open(kCrossed);
  const std::vector<ModuleTable::Row> taken = document.CellsOf({3, 2});
  document.CutLines({3, 2});
  document.Paste(1, taken);
  document.Paste(0, taken);
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), "C");
  EXPECT_EQ(table.Cell(ModuleTable::kGo, 0), "2") << "a jump among the copies leads to the copy";
  EXPECT_EQ(table.RowCount(), 8);
}

// Pasted into another module, the rows keep their jumps among them; the others are that
// module's lines.
TEST_F(RowOperations, RowsCutAndPastedIntoAnotherModuleReadItsLines) {
  Open(kCrossed);
  const std::vector<ModuleTable::Row> taken = document.CellsOf({3, 2});
  document.CutLines({3, 2});
  folder.Write(
      "other.mdl",
      ModuleOf({{"1", "NPC", "X", "", ""}, {"2", "NPC", "Y", "", ""}, {"3", "NPC", "Z", "", ""}}));
  document.Open(folder.path() / "other.mdl");
  document.Paste(0, taken);
  EXPECT_EQ(Leads(table), (std::set<std::string>{"C -> D", "D -> Y"}));
}

TEST_F(RowOperations, JumpsIntoRowsAreTheOtherRowsLeadingThere) {
  std::vector<ModuleTable::Row> rows = kJumps;
  rows[2][ModuleTable::kGo] = "4";
  rows[3][ModuleTable::kGo] = "4";
  Open(rows);
  using Jumps = std::map<std::int32_t, std::vector<std::int32_t>>;
  // Keys and values are rows counted from 0, not line numbers: row 3 is reached from rows 1 and 2.
  EXPECT_EQ(document.JumpsInto({3, 1}), (Jumps{{3, {1, 2}}})) << "not the row itself";
  EXPECT_EQ(document.JumpsInto({0, 2}), (Jumps{{0, {4}}}));
  EXPECT_EQ(document.JumpsInto({2, 2}), (Jumps{{3, {1}}})) << "nor a row deleted with it";
  EXPECT_EQ(document.JumpsInto({5, 1}), Jumps{});
}

TEST_F(RowOperations, ANewModuleHasNoRowsYet) {
  document.New();
  // The insertion takes the place of the blank row a new module shows, so the result is one row
  // and not two.
  EXPECT_EQ(document.InsertLine(0), (Span{0, 1}));
  EXPECT_EQ(Lines(table), std::vector<std::string>{"1  -> "}) << "its blank row is not kept";
  document.New();
  // The row carries number 7 and jumps to 7, that is to itself, so the jump becomes 1 along with
  // the number.
  EXPECT_EQ(document.Paste(0, {{"7", "NPC", "Only", "7", ""}}), (Span{0, 1}));
  EXPECT_EQ(Lines(table), std::vector<std::string>{"1 Only -> 1"});
  // With the last row deleted there is nothing to select, hence a span of no rows, yet the table
  // still shows one blank row.
  EXPECT_EQ(document.DeleteLines({0, 1}), (Span{0, 0}));
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.CellsOf(0), ModuleTable::Row{});
}

TEST_F(RowOperations, APastedLineBreakBecomesTheModulesBar) {
  Open(kJumps);
  // Each line break character becomes a bar of its own: LF gives one, CR with LF gives two.
  document.Paste(0, {{"1", "NPC", "One\ntwo\r\nthree", "", ""}});
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), "One|two||three");
}

TEST_F(RowOperations, NoMoreThan251Rows) {
  std::vector<ModuleTable::Row> rows;
  for (int line = 1; line <= module_file::kEditorLines; ++line) {
    rows.push_back({std::to_string(line), "NPC", "Line", std::to_string(line % 7 + 1), ""});
  }
  Open(rows);
  ASSERT_EQ(table.RowCount(), 251);
  const auto before = Snapshot(table);
  // At the limit each way of adding a row is refused before anything changes: no cell differs, the
  // module is not marked modified and no step is recorded.
  EXPECT_FALSE(document.Fits(1));
  EXPECT_EQ(document.InsertLine(0), std::nullopt);
  EXPECT_EQ(document.Duplicate({0, 1}), std::nullopt);
  EXPECT_EQ(document.Paste(5, {{"1", "NPC", "More", "", ""}}), std::nullopt);
  EXPECT_FALSE(document.AddLine());
  EXPECT_TRUE(Snapshot(table) == before);
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.History().count(), 0);
  // A move keeps the count, and the jumps follow it.
  EXPECT_EQ(document.MoveDown({0, 1}), (Span{1, 1}));
  EXPECT_EQ(table.Cell(ModuleTable::kGo, 1), "1") << "line 1 jumped to 2, which is now 1";
  // Row 250 was the last, so the selection falls back to row 249, the new last one, and there is
  // room for one row again.
  EXPECT_EQ(document.DeleteLines({250, 1}), (Span{249, 1}));
  EXPECT_TRUE(document.Fits(1));
}

// A module with lines 1, 2 and 5: line 5 lies beyond the row count until a row operation takes
// it in, so that no row is moved onto it.
TEST_F(RowOperations, TheLinesBeyondTheRowsComeInWithTheFirstOperation) {
  folder.Write("gaps.mdl", Section(1, {"1", "NPC", "one", "", ""}) +
                               Section(2, {"2", "Hero", "two", "5", ""}) +
                               Section(5, {"5", "NPC", "five", "", ""}));
  document.Open(folder.path() / "gaps.mdl");
  ASSERT_EQ(table.RowCount(), 3);
  document.InsertLine(0);
  EXPECT_EQ(Lines(table), (std::vector<std::string>{"1  -> ", "2 one -> ", "3 two -> 6", "  -> ",
                                                    "  -> ", "6 five -> "}));
}

// The rows the table no longer holds go from the file; lines past 251, and sections the table
// never read, stay.
TEST_F(RowOperations, ASaveRemovesTheLinesDeleted) {
  // [8] and [252] stand for sections that no row of the table holds. A save that wrote the file
  // from the rows alone would lose them.
  std::string module = ModuleOf(kJumps) + "[8]\r\nFace=NPC\r\nText=never read\r\n" +
                       Section(252, {"252", "NPC", "beyond", "", ""});
  folder.Write("jumps.mdl", module);
  document.Open(folder.path() / "jumps.mdl");
  document.DeleteLines({1, 2});
  document.Save();
  const std::string saved = folder.Read("jumps.mdl");
  // Four rows are left and are numbered 1 to 4 again, so sections 5 and 6 have no row behind them
  // any more.
  EXPECT_EQ(saved.find("[5]"), std::string::npos);
  EXPECT_EQ(saved.find("[6]"), std::string::npos);
  EXPECT_NE(saved.find("[Main]\r\nName=Jumps"), std::string::npos);
  EXPECT_NE(saved.find("Text=never read"), std::string::npos);
  EXPECT_NE(saved.find("Text=beyond"), std::string::npos);
  document.Open(folder.path() / "jumps.mdl");
  EXPECT_EQ(Lines(table), (std::vector<std::string>{"1 Start -> ", "2 Four -> ", "3 Back -> 1",
                                                    "4 Cellar -> *cellar"}));
  // Save As copies the module, without the lines deleted since it was read.
  document.DeleteLines({3, 1});
  document.SaveAs(folder.path() / "copy.mdl");
  const std::string copied = folder.Read("copy.mdl");
  // Three rows remain, so [4] must not come over from the module being copied.
  EXPECT_EQ(copied.find("[4]"), std::string::npos);
  EXPECT_NE(copied.find("Text=never read"), std::string::npos);
  // The deletion went only to the copy, so this module opens with its four rows again.
  document.Open(folder.path() / "jumps.mdl");
  // Rows restored by undo and saved again are written again.
  document.DeleteLines({0, 4});
  document.Save();
  // Saving keeps the undo history. The undo brings back rows whose sections the save has just
  // taken out of the file, and the second save must write them anew.
  document.History().undo();
  document.Save();
  document.Open(folder.path() / "jumps.mdl");
  EXPECT_EQ(table.RowCount(), 4);
}

// The answer that led to a line deleted has no Go left, and the checks say so.
TEST_F(RowOperations, TheChecksTellOfAJumpEmptiedByADelete) {
  std::vector<ModuleTable::Row> rows = kJumps;
  // The module goes into the campaign's folder because the checks run on the game folder, not on
  // the open document, which is also why it has to be saved first.
  folder.Write("modules/ru/jumps.mdl", ModuleOf(rows));
  document.Open(folder.path() / "modules/ru/jumps.mdl");
  document.DeleteLines({3, 1});
  document.Save();
  std::vector<std::string> empty;
  // Other findings are passed over. The result must name the module exactly once: for To four, and
  // not for Start, a page whose Go is empty by nature.
  for (const check::Finding& finding : check::CheckCampaign(folder.Game())) {
    if (finding.code == "go-empty") empty.push_back(finding.file);
  }
  EXPECT_EQ(empty, std::vector<std::string>{"modules/ru/jumps.mdl"});
}

// Cells that spreadsheets quote, a backslash that is no escape, and empty cells at the end.
const std::vector<ModuleTable::Row> kAwkwardRows = {
    {"1", "NPC", std::string("Тишина.|Кто там?"_cp), "", ""},
    {"2", "Hero", "a\tb \"c\" C:\\new", "*a\\b", "G+1|2"},
    {"", "", "", "", ""},
};

TEST(RowsText, BothFormsGiveTheRowsBack) {
  // In the editor's form the bar stays a bar. A cell with a tab or a quote in it is put in quotes
  // with its own quotes doubled, backslashes are written as they are, and each row has all five
  // cells, so an empty one is four tabs.
  const std::string editor = rows_text::Encode(kAwkwardRows, rows_text::Form::kEditor);
  EXPECT_EQ(editor, std::string("1\tNPC\tТишина.|Кто там?\t\t\n"_cp) +
                        "2\tHero\t\"a\tb \"\"c\"\" C:\\new\"\t*a\\b\tG+1|2\n\t\t\t\t\n");
  EXPECT_EQ(rows_text::Decode(editor).rows, kAwkwardRows);
  EXPECT_EQ(rows_text::Decode(editor).tooWide, 0);
  // A spreadsheet shows a bar of the text as a line break in the cell, and only there.
  const std::string spreadsheet = rows_text::Encode(kAwkwardRows, rows_text::Form::kSpreadsheet);
  EXPECT_EQ(spreadsheet, std::string("1\tNPC\t\"Тишина.\nКто там?\"\t\t\n"_cp) +
                             "2\tHero\t\"a\tb \"\"c\"\" C:\\new\"\t*a\\b\tG+1|2\n\t\t\t\t\n");
  // Decoding does not turn the line break back into a bar; that is left to the paste. The bar in
  // the result cell G+1|2 was never changed.
  std::vector<ModuleTable::Row> read = kAwkwardRows;
  read[0][ModuleTable::kText] = std::string("Тишина.\nКто там?"_cp);
  EXPECT_EQ(rows_text::Decode(spreadsheet).rows, read);
}

// Rows as LibreOffice Calc puts them on the clipboard: LF after every row, a cell with a line break
// in quotes, and the empty cells at a row's end left out, a whole empty row as an empty line.
TEST(RowsText, RowsAsASpreadsheetWritesThemAreCompleted) {
  const std::string calc(
      "1\tNPC\t\"Путь C:\\new\nвторая строка\"\n"
      "2\tГерой\tДальше\t-1\n"
      "\n"
      "4\tГерой\t\"\"\"Стой!\"\" - сказал он\"\t3\tG+1|2\n"_cp);
  // Rows cut short are filled up to five cells, and the empty line counts as a row, so the fourth
  // keeps its place. The \n in C:\new is a backslash and a letter, not a line break.
  const std::vector<ModuleTable::Row> rows = {
      {"1", "NPC", std::string("Путь C:\\new\nвторая строка"_cp), "", ""},
      {"2", std::string("Герой"_cp), std::string("Дальше"_cp), "-1", ""},
      {"", "", "", "", ""},
      {"4", std::string("Герой"_cp), std::string("\"Стой!\" - сказал он"_cp), "3", "G+1|2"},
  };
  EXPECT_EQ(rows_text::Decode(calc).rows, rows);
  struct Case {
    std::string what;
    std::string text;
    std::vector<ModuleTable::Row> rows;
  };
  // A leading quote encloses a cell only if its closing quote is followed by the end of the cell.
  // Otherwise the quotes are part of the text and a line break ends the row as usual, which is why
  // "open and 2 become two rows. Within a quoted cell CR and LF are read as a single LF.
  const std::vector<Case> cases = {
      {"Windows line ends, the last line without one",
       "1\tNPC\tx\r\n2\tHero\t\"a\r\nb\"",
       {{"1", "NPC", "x", "", ""}, {"2", "Hero", "a\nb", "", ""}}},
      {"a quote that only begins the cell",
       std::string("1\tNPC\t\"Стой!\" - сказал он"_cp),
       {{"1", "NPC", std::string("\"Стой!\" - сказал он"_cp), "", ""}}},
      {"a quote never closed",
       "1\tNPC\t\"open\n2",
       {{"1", "NPC", "\"open", "", ""}, {"2", "", "", "", ""}}},
      {"words from a text editor", "just words", {{"just words", "", "", "", ""}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rows_text::Decode(c.text).rows, c.rows);
    EXPECT_EQ(rows_text::Decode(c.text).tooWide, 0);
  }
}

TEST(RowsText, ARowOfMoreCellsIsRefusedByItsNumber) {
  // The number is that of the row, counted from 1, not of the line of text: in the last case the
  // row stands on the fourth line, after a cell with a line break and an empty row. Its quoted tab
  // separates nothing, so it has six cells. In the second case the sixth cell is empty and still
  // one too many.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"1\t2\t3\t4\t5\t6", 1},
      {"1\tNPC\tx\n2\t\t\t\t\t\n", 2},
      {"1\tNPC\t\"a\nb\"\n\n3\t\"x\ty\"\t\t\t\tz\n", 3},
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    const rows_text::Decoded decoded = rows_text::Decode(text);
    EXPECT_EQ(decoded.tooWide, line);
    // One row too wide refuses the whole text, including the good rows before it.
    EXPECT_TRUE(decoded.rows.empty());
  }
}

}  // namespace
