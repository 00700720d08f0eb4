#pragma once

#include <cstdint>

// The game window's screens by number: the menu, the story view, the backpack beside the
// equipment, and the backpack beside the hero.
enum ScreenNumber : std::uint8_t {
  kMenuScreen = 1,
  kStoryScreen = 7,
  kInventoryScreen = 8,
  kHeroScreen = 9,
};
