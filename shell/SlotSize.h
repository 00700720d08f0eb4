#pragma once

// An item slot is a 50-pixel cell of its grid, with a 48-pixel item image on its frame; the
// backpack, the equipment and the slot images share these.
inline constexpr int kSlotSize = 50;
inline constexpr int kItemImageSize = 48;
