/*
 * Checks that the grid mirrors a ModuleTable given to it through a ModuleDocument, and draws long
 * texts just as plain Qt does. The tests change the table directly, never through the grid, then
 * look at the grid's model, its signals or an image of its viewport. Two tests cover updates and
 * the table's observer; the last compares pixels with a plain QTableView laid out by the same
 * helper.
 */
#include "editor/ModuleGrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <string>
#include <vector>

#include "editor/ModuleDocument.h"
#include "platform/Cp1251.h"

namespace {

// The grid is only a view: whoever changes the table, the grid shows the change.
TEST(ModuleGrid, FollowsEveryChangeOfItsTable) {
  ModuleTable table;
  ModuleDocument document(table);
  ModuleGrid grid;
  EXPECT_EQ(grid.model()->rowCount(), 0) << "no rows before a document is given";
  grid.ShowDocument(document);
  const QAbstractItemModel& model = *grid.model();
  int cellsChanged = 0;
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++cellsChanged; });
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

  table.SetRowCount(3);
  EXPECT_EQ(model.rowCount(), 3);
  table.SetCell(ModuleTable::kText, 2, std::string("Привет"_cp));
  EXPECT_EQ(model.index(2, ModuleTable::kText).data().toString(), QStringLiteral("Привет"));
  // Row 7 lies past the three rows shown, so the model must send no dataChanged for it: the count
  // stays at the 1 from row 2.
  table.SetCell(ModuleTable::kText, 7, "beyond the rows shown");
  EXPECT_EQ(cellsChanged, 1);
  table.SetRowCount(1);
  EXPECT_EQ(model.rowCount(), 1);
  table.Clear();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(grid.Cells(ModuleTable::kText, 2), "");
}

TEST(ModuleGrid, StopsObservingATableItNoLongerShows) {
  ModuleTable kept;
  ModuleDocument keptDocument(kept);
  {
    ModuleGrid grid;
    grid.ShowDocument(keptDocument);
    ModuleTable other;
    ModuleDocument otherDocument(other);
    grid.ShowDocument(otherDocument);
    EXPECT_EQ(kept.observer(), nullptr);
    // The grid has to leave other before the block ends, since other is declared later and so
    // destroyed first. It also makes the grid die while showing kept, which the check below needs.
    grid.ShowDocument(keptDocument);
  }
  EXPECT_EQ(kept.observer(), nullptr) << "a grid that is gone is told nothing";
  kept.SetCell(ModuleTable::kLine, 0, "1");
}

// Laid out as the editor's table is: one row of the editor's height, the editor's font.
void LikeTheEditorsTable(QTableView& view, int width) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  view.setFont(font);
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.verticalHeader()->setDefaultSectionSize(18);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The 40 spare pixels hold the four 1-pixel columns and keep the right edge of the text, with
  // its mark of more, inside the image.
  view.resize(width + 40, 24);
  for (int column = 0; column < ModuleTable::kColumns; ++column) view.setColumnWidth(column, 1);
  view.setColumnWidth(ModuleTable::kText, width);
}

// A long text is cut before the cell lays it out, and the cell shows it as the whole text would
// show: the same letters up to the same edge and the same mark of more.
TEST(ModuleGrid, ACellShowsALongTextAsTheWholeTextWouldShow) {
  std::vector<std::string> texts;
  std::string words;
  for (int i = 1; i < 400; ++i) words += "w" + std::to_string(i) + " ";
  texts.push_back(words);
  std::string forest;
  while (forest.size() < 2000) forest += std::string("Богатырь {идёт|едет} лесом| "_cp);
  texts.push_back(forest);
  texts.push_back(std::string(2000, 'x'));
  texts.push_back(std::string(2000, 'i'));
  std::string narrow;
  while (narrow.size() < 1000) narrow += "il.l, i-i|j  ";
  texts.push_back(narrow);
  std::string wide;
  while (wide.size() < 1000) wide += std::string("ШЩЖ ЮМ "_cp);
  texts.push_back(wide);
  // Narrow letters followed by wide ones: a cut judged by the width of the first letters would
  // misjudge the rest.
  texts.push_back(std::string(30, 'i') + std::string(1000, 'W'));
  for (const int width : {20, 75, 549, 1200}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::to_string(width) + ": " + text.substr(0, 20));
      ModuleTable table;
      ModuleDocument document(table);
      ModuleGrid grid;
      grid.ShowDocument(document);
      table.SetRowCount(1);
      table.SetCell(ModuleTable::kText, 0, text);
      LikeTheEditorsTable(grid, width);
      QStandardItemModel whole(1, ModuleTable::kColumns);
      whole.setItem(0, ModuleTable::kText, new QStandardItem(cp1251::ToUnicode(text)));
      QTableView plain;
      plain.setModel(&whole);
      LikeTheEditorsTable(plain, width);
      // Shows that the model did cut the text, without which equal images would prove little.
      // Cp1251 has one byte per character, so the two sizes are comparable.
      EXPECT_LT(grid.model()->index(0, ModuleTable::kText).data().toString().size(),
                static_cast<qsizetype>(text.size()));
      EXPECT_EQ(grid.viewport()->grab().toImage(), plain.viewport()->grab().toImage());
    }
  }
}

}  // namespace
