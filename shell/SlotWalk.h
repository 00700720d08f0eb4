#pragma once

// The highlight of the inventory screens, and where an arrow key takes it. The slots are walked as
// they lie on the screen: the backpack's 10 x 10 cells and, right of them, the equipment's 6 x 6
// under its portrait, whose rows lie beside the backpack's lower six. An arrow moves to the slot
// next to the highlight in its direction; where there is none, the highlight stays.
struct SlotPlace {
  bool equipment = false;
  int index = 0;

  bool operator==(const SlotPlace&) const = default;
};

// Columns and Rows are the step, -1, 0 or 1 each; the equipment's slots are walked only while it
// is shown.
SlotPlace SlotBeside(SlotPlace from, int columns, int rows, bool equipmentShown);
// Where the highlight shows on a screen without the equipment: a place on the equipment goes to
// the backpack's slot at the end of its row.
SlotPlace OnBackpack(SlotPlace place);
