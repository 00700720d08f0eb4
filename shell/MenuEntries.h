#pragma once

#include <cstdint>

// The main menu's six entries, numbered from the top as the highlight counts them.
enum MenuEntry : std::uint8_t {
  kNewGameEntry = 1,
  kContinueEntry = 2,
  kLoadEntry = 3,
  kSaveEntry = 4,
  kCreditsEntry = 5,
  kExitEntry = 6,
};
inline constexpr std::uint8_t kMenuEntries = 6;
