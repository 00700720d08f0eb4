/*
 * Translates between Qt key events and virtual-key codes through one table, searched from the top
 * in both directions. VirtualKeyOf tries the key's place first and Qt's name for it second;
 * MakeKeyRelease fills in the place too, so that VirtualKeyOf reads the same code back from its
 * event.
 */
#include "shell/VirtualKeys.h"

#include <array>

namespace keys {
namespace {

// X11 and Wayland report a key's place as the Linux input code plus 8.
constexpr std::uint32_t kScanOffset = 8;

struct PlacedKey {
  std::uint16_t virtualKey;
  std::uint32_t inputCode;  // Linux KEY_* code of the key's place
  Qt::Key qtKey;
  bool keypad;
};

// Where a code stands twice, the order matters: 13 is made into a release of Return, as its row
// comes before the keypad's Enter. The size must grow with the table, since a size too large would
// leave zeroed rows that can match.
constexpr std::array<PlacedKey, 57> kPlacedKeys = {{
    {'1', 2, Qt::Key_1, false},     {'2', 3, Qt::Key_2, false},
    {'3', 4, Qt::Key_3, false},     {'4', 5, Qt::Key_4, false},
    {'5', 6, Qt::Key_5, false},     {'6', 7, Qt::Key_6, false},
    {'7', 8, Qt::Key_7, false},     {'8', 9, Qt::Key_8, false},
    {'9', 10, Qt::Key_9, false},    {'0', 11, Qt::Key_0, false},
    {'Q', 16, Qt::Key_Q, false},    {'W', 17, Qt::Key_W, false},
    {'E', 18, Qt::Key_E, false},    {'R', 19, Qt::Key_R, false},
    {'T', 20, Qt::Key_T, false},    {'Y', 21, Qt::Key_Y, false},
    {'U', 22, Qt::Key_U, false},    {'I', 23, Qt::Key_I, false},
    {'O', 24, Qt::Key_O, false},    {'P', 25, Qt::Key_P, false},
    {'A', 30, Qt::Key_A, false},    {'S', 31, Qt::Key_S, false},
    {'D', 32, Qt::Key_D, false},    {'F', 33, Qt::Key_F, false},
    {'G', 34, Qt::Key_G, false},    {'H', 35, Qt::Key_H, false},
    {'J', 36, Qt::Key_J, false},    {'K', 37, Qt::Key_K, false},
    {'L', 38, Qt::Key_L, false},    {'Z', 44, Qt::Key_Z, false},
    {'X', 45, Qt::Key_X, false},    {'C', 46, Qt::Key_C, false},
    {'V', 47, Qt::Key_V, false},    {'B', 48, Qt::Key_B, false},
    {'N', 49, Qt::Key_N, false},    {'M', 50, Qt::Key_M, false},
    {0x60, 82, Qt::Key_0, true},    {0x61, 79, Qt::Key_1, true},
    {0x62, 80, Qt::Key_2, true},    {0x63, 81, Qt::Key_3, true},
    {0x64, 75, Qt::Key_4, true},    {0x65, 76, Qt::Key_5, true},
    {0x66, 77, Qt::Key_6, true},    {0x67, 71, Qt::Key_7, true},
    {0x68, 72, Qt::Key_8, true},    {0x69, 73, Qt::Key_9, true},
    {9, 15, Qt::Key_Tab, false},    {13, 28, Qt::Key_Return, false},
    {13, 96, Qt::Key_Enter, true},  {27, 1, Qt::Key_Escape, false},
    {32, 57, Qt::Key_Space, false}, {37, 105, Qt::Key_Left, false},
    {38, 103, Qt::Key_Up, false},   {39, 106, Qt::Key_Right, false},
    {40, 108, Qt::Key_Down, false}, {8, 14, Qt::Key_Backspace, false},
    {122, 87, Qt::Key_F11, false},
}};

}  // namespace

// The C key has input code 46 and so scan code 54, which gives 'C' whatever letter the layout
// types. In the same way the keypad's 1 gives 0x61 with Num Lock off.
std::optional<std::uint16_t> VirtualKeyOf(const QKeyEvent& event) {
  const std::uint32_t scanCode = event.nativeScanCode();
  if (scanCode > kScanOffset) {
    for (const PlacedKey& key : kPlacedKeys) {
      if (key.inputCode + kScanOffset == scanCode) return key.virtualKey;
    }
  }
  // Without a place (a platform that reports none), the key Qt names stands for it.
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  // A scan code that is not in the table also ends up here. The keypad flag tells 5 on the keypad
  // (0x65) from 5 on the main row ('5'), which Qt names alike; Enter has a name of its own and
  // needs no flag.
  for (const PlacedKey& key : kPlacedKeys) {
    if (key.qtKey == event.key() && (key.keypad == keypad || event.key() == Qt::Key_Enter)) {
      return key.virtualKey;
    }
  }
  // Callers must expect no value for keys outside the table.
  return std::nullopt;
}

std::unique_ptr<QKeyEvent> MakeKeyRelease(std::uint16_t code) {
  for (const PlacedKey& key : kPlacedKeys) {
    if (key.virtualKey != code) continue;
    return std::make_unique<QKeyEvent>(QEvent::KeyRelease, key.qtKey,
                                       key.keypad ? Qt::KeypadModifier : Qt::NoModifier,
                                       key.inputCode + kScanOffset, 0U, 0U);
  }
  // A code without a place on this table still arrives, as a key that nothing acts on.
  return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
}

}  // namespace keys
