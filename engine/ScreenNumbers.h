#pragma once

#include <cstdint>

// The game window's screens by number: the menu, the story view, the backpack beside the
// equipment, the backpack beside the hero, and the list of saves.
enum ScreenNumber : std::uint8_t {
  kMenuScreen = 1,
  kStoryScreen = 7,
  kInventoryScreen = 8,
  kHeroScreen = 9,
  // The list of saves that Save and Load open.
  kSlotsScreen = 10,
};
