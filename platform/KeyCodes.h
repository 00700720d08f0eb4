#pragma once

#include <cstdint>

// The Windows virtual-key codes of the keys the game acts on; the digits 1 to 5 of the main row
// are '1' to '5', and the list of saves takes '0' to '9'.
namespace keys {

enum VirtualKeyCode : std::uint16_t {
  kTab = 9,
  kEnter = 13,
  kEscape = 27,
  kLeft = 37,
  kUp = 38,
  kRight = 39,
  kDown = 40,
  kDigit0 = '0',
  kDigit1 = '1',
  kDigit5 = '5',
  kDigit9 = '9',
  kKeyC = 'C',
  kKeyH = 'H',
  kF11 = 122,
};

}  // namespace keys
