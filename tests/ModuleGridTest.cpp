/*
 * Drives a ModuleTable directly and through its Qt model checks that a ModuleGrid reports the same
 * rows, cells and resets. The link is the observer that the table holds: ShowDocument moves it
 * from one table to the next, and the grid's end clears it.
 */
#include "editor/ModuleGrid.h"

#include <gtest/gtest.h>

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
  table.SetCell(ModuleTable::kText, 7, "beyond the rows shown");
  // The write to row 2 counts; the one to row 7, past the three rows shown, emits no dataChanged.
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
    // Going back to the first table makes the grid observe it when the scope ends, so the check
    // below tests the grid's destruction.
    grid.ShowDocument(keptDocument);
  }
  EXPECT_EQ(kept.observer(), nullptr) << "a grid that is gone is told nothing";
  kept.SetCell(ModuleTable::kLine, 0, "1");
}

}  // namespace
