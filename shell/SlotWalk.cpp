/*
 * Moves the highlight by turning a slot index into a cell of one grid common to backpack and
 * equipment, stepping there and turning the cell back into an index.
 */
#include "shell/SlotWalk.h"

#include "items/Inventory.h"
#include "shell/SlotSize.h"

namespace {

constexpr int kBackpackRows = Inventory::kBackpackSlots / kBackpackColumns;
constexpr int kEquipmentRows = Inventory::kEquipmentSlots / kEquipmentColumns;
// The equipment's first row and column in the cells of the backpack's grid.
constexpr int kEquipmentRow = kEquipmentGridTop / kSlotSize;
constexpr int kEquipmentColumn = kBackpackColumns;

struct Cell {
  int column;
  int row;
};

// Equipment slot 7 is column 10 + 1 and row 4 + 1 of the common grid.
Cell CellOf(SlotPlace place) {
  if (!place.equipment) {
    return {place.index % kBackpackColumns, place.index / kBackpackColumns};
  }
  return {kEquipmentColumn + place.index % kEquipmentColumns,
          kEquipmentRow + place.index / kEquipmentColumns};
}

bool Within(int value, int first, int count) {
  return value >= first && value < first + count;
}

}  // namespace

SlotPlace SlotBeside(SlotPlace from, int columns, int rows, bool equipmentShown) {
  const Cell start = CellOf(from);
  const Cell to{start.column + columns, start.row + rows};
  if (Within(to.column, 0, kBackpackColumns) && Within(to.row, 0, kBackpackRows)) {
    return {false, to.row * kBackpackColumns + to.column};
  }
  // Right from backpack slot 49 (column 9, row 4) leads to equipment slot 0; from slot 39, a row
  // higher, there is no neighbour.
  if (equipmentShown && Within(to.column, kEquipmentColumn, kEquipmentColumns) &&
      Within(to.row, kEquipmentRow, kEquipmentRows)) {
    return {true, (to.row - kEquipmentRow) * kEquipmentColumns + to.column - kEquipmentColumn};
  }
  return from;
}

SlotPlace OnBackpack(SlotPlace place) {
  if (!place.equipment) return place;
  // Equipment slot 7 lies in row 5, so it goes to backpack slot 59.
  return {false, CellOf(place).row * kBackpackColumns + kBackpackColumns - 1};
}
