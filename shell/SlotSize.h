#pragma once

// An item slot is a 50-pixel cell of its grid, with a 48-pixel item image on its frame; the
// backpack, the equipment and the slot images share these, and so does the walk of the highlight
// over both grids.
inline constexpr int kSlotSize = 50;
inline constexpr int kItemImageSize = 48;
// The backpack's grid fills its frame, 10 cells to a row; the equipment's, 6 to a row, starts
// under its portrait, 200 pixels down, beside the backpack's fifth row.
inline constexpr int kBackpackColumns = 10;
inline constexpr int kEquipmentColumns = 6;
inline constexpr int kEquipmentGridTop = 200;
