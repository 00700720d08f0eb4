#pragma once

#include <cstdint>

// The game window's screens by number: the menu, the story view, the backpack beside the
// equipment, the backpack beside the hero, the list of saves
// and the journal.
enum ScreenNumber : std::uint8_t {
  kMenuScreen = 1,
  kStoryScreen = 7,
  kInventoryScreen = 8,
  kHeroScreen = 9,
  // The list of saves that Save and Load open.
  kSlotsScreen = 10,
  // The journal of the pages read, that H opens from the story.
  kJournalScreen = 11,
};
