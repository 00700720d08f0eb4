/*
 * Checks the table that holds a module's lines and the functions that fill it from a module's
 * text. The table tests treat the row count and the stored cells as separate things: cells outside
 * the count can be written and read, and clearing or assigning replaces them too. The module file
 * tests build module text in memory, parse it with ProfileReader and look at the cells or line
 * numbers that come out, so no file is touched.
 */
#include "engine/ModuleTable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ModuleFile.h"
#include "platform/Profile.h"

namespace {

TEST(ModuleTable, AnyRowReadsAndWritesWhateverTheRowCount) {
  ModuleTable table;
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.Cell(ModuleTable::kText, 0), "");
  table.SetCell(ModuleTable::kText, 255, "far");
  // A row is a key rather than an offset, so even a negative one keeps its text.
  table.SetCell(ModuleTable::kGo, -3, "before");
  EXPECT_EQ(table.Cell(ModuleTable::kText, 255), "far");
  EXPECT_EQ(table.Cell(ModuleTable::kGo, -3), "before");
  EXPECT_EQ(table.Cell(ModuleTable::kFace, 255), "") << "a cell never written reads as empty";
  EXPECT_EQ(table.RowCount(), 1) << "writing does not change the row count";
  EXPECT_EQ(table.Cell(5, 255), "") << "there is no sixth column";
  EXPECT_EQ(table.Cell(-1, 255), "");
}

TEST(ModuleTable, RowCountIsAtLeastOne) {
  ModuleTable table;
  table.SetRowCount(3);
  EXPECT_EQ(table.RowCount(), 3);
  table.SetRowCount(0);
  EXPECT_EQ(table.RowCount(), 1);
}

TEST(ModuleTable, ClearingEmptiesEveryRow) {
  ModuleTable table;
  for (int row : {0, 9, 250, 100000}) table.SetCell(ModuleTable::kLine, row, "x");
  // Puts rows 0 and 9 inside the count and leaves 250 and 100000 outside it, so a Clear that
  // walked only the counted rows would fail below.
  table.SetRowCount(10);
  table.Clear();
  EXPECT_EQ(table.RowCount(), 1);
  for (int row : {0, 9, 250, 100000}) EXPECT_EQ(table.Cell(ModuleTable::kLine, row), "");
}

// Records what the table tells.
class Recorder : public ModuleTable::Observer {
 public:
  // Each call appends its word to one string, so a single comparison checks which calls came, how
  // often and in what order.
  void CellChanged(int, std::int32_t) override { told += "cell "; }
  void RowCountChanging(std::int32_t, std::int32_t) override { told += "counting "; }
  void RowCountChanged() override { told += "counted "; }
  void Clearing() override { told += "clearing "; }
  void Cleared() override { told += "cleared "; }
  std::string told;
};

TEST(ModuleTable, AssignedRowsReplaceEveryRowAtOnce) {
  ModuleTable table;
  table.SetCell(ModuleTable::kText, 7, "old");
  Recorder recorder;
  table.AddObserver(&recorder);
  ModuleTable::Rows rows;
  rows[0][ModuleTable::kLine] = "1";
  // Row 4 is outside the count of 2 passed to Assign, and has to be kept all the same.
  rows[4][ModuleTable::kText] = "beyond the count";
  table.Assign(std::move(rows), 2);
  EXPECT_EQ(recorder.told, "clearing cleared ") << "one reset, no cell at a time";
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cell(ModuleTable::kLine, 0), "1");
  EXPECT_EQ(table.Cell(ModuleTable::kText, 4), "beyond the count");
  EXPECT_EQ(table.Cell(ModuleTable::kText, 7), "") << "the old rows are gone";
  // A count of 0 is raised to 1 here too, as in SetRowCount.
  table.Assign({}, 0);
  EXPECT_EQ(table.RowCount(), 1);
}

// The game shows the first 2047 characters of a text; the editor keeps the author's whole text, so
// that saving a module never shortens it.
TEST(ModuleFile, TheGameCutsLongValuesAndTheEditorReadsThemWhole) {
  const std::string text(4000, 'x');
  const profile::ProfileReader module =
      profile::ProfileReader::FromBytes("[1]\r\nLine=1\r\nText=" + text + "\r\n");
  ModuleTable played;
  module_file::ReadLines(module, module_file::kPlayerLines, played);
  EXPECT_EQ(played.Cell(ModuleTable::kText, 0), text.substr(0, profile::kMaxValueLength));
  ModuleTable edited;
  module_file::ReadLines(module, module_file::kEditorLines, edited, profile::ValueLength::kWhole);
  EXPECT_EQ(edited.Cell(ModuleTable::kText, 0), text);
}

}  // namespace

namespace {

// One complete section with CRLF line ends, whose name and Line value are the same number.
std::string Line(int number) {
  const std::string n = std::to_string(number);
  return "[" + n + "]\r\nLine=" + n + "\r\nFace=NPC\r\nText=t\r\nGo=\r\nRes=\r\n";
}

// The lines the editor does not show, so that it can say which they are.
TEST(ModuleFile, TellsTheLinesBeyondTheLastOneRead) {
  const struct {
    std::string file;
    std::int32_t first, last;
  } cases[] = {
      {Line(1) + Line(251), 0, 0},
      {Line(1) + Line(300) + Line(252) + "[260]\r\nText=no Line\r\n", 252, 300},
      {Line(1) + Line(400), 400, 400},
      {"[Main]\r\nName=x\r\n[1000000000000]\r\nLine=1\r\n" + Line(2), 0, 0},
  };
  for (const auto& c : cases) {
    const module_file::Beyond beyond =
        module_file::LinesBeyond(profile::ProfileReader::FromBytes(c.file), 251);
    EXPECT_EQ(beyond.first, c.first) << c.file;
    EXPECT_EQ(beyond.last, c.last) << c.file;
  }
}

}  // namespace

namespace {

// One table of a line section's keys, by the table's columns, for the reader, the writer, the
// editor's recoding and the checks alike.
TEST(LineKeys, OneKeyForEachColumnInTheTablesOrder) {
  const std::pair<int, std::string> cases[] = {
      {ModuleTable::kLine, "Line"}, {ModuleTable::kFace, "Face"}, {ModuleTable::kText, "Text"},
      {ModuleTable::kGo, "Go"},     {ModuleTable::kRes, "Res"},
  };
  // Stops the build when a column is added to the table without a key listed here.
  static_assert(std::size(cases) == ModuleTable::kColumns);
  for (const auto& [column, key] : cases) EXPECT_EQ(module_file::LineKey(column), key) << column;
}

}  // namespace
