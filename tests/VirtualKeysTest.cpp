#include "shell/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

// Keys are told apart by their place on the keyboard where the system reports it (X11 and
// Wayland give the Linux input code plus 8), and by the key Qt names where it does not.
TEST(VirtualKeys, TheKeysPlaceDecidesWhateverItTypes) {
  struct Case {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    std::optional<std::uint16_t> code;
  };
  const Case cases[] = {
      {"C on a Russian layout types Es", 0x0421, Qt::NoModifier, 54, 67},
      {"C on a Latin layout", Qt::Key_C, Qt::NoModifier, 54, 67},
      {"1 of the main row", Qt::Key_1, Qt::NoModifier, 10, 49},
      {"1 of the keypad", Qt::Key_1, Qt::KeypadModifier, 87, 0x61},
      {"5 of the keypad without a place", Qt::Key_5, Qt::KeypadModifier, 0, 0x65},
      {"3 without a place", Qt::Key_3, Qt::NoModifier, 0, 51},
      {"Enter", Qt::Key_Return, Qt::NoModifier, 36, 13},
      {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, 13},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, 9, 27},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, 23, 9},
      {"Up", Qt::Key_Up, Qt::NoModifier, 111, 38},
      {"Down", Qt::Key_Down, Qt::NoModifier, 116, 40},
      {"Shift with C", Qt::Key_C, Qt::ShiftModifier, 54, 67},
      {"a key nothing knows", Qt::Key_F13, Qt::NoModifier, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyRelease, c.qtKey, c.modifiers, c.scanCode, 0, 0);
    EXPECT_EQ(keys::VirtualKeyOf(event), c.code) << c.what;
  }
}

TEST(VirtualKeys, AReleaseMadeFromACodeReadsBackAsThatCode) {
  for (std::uint16_t code : {9, 13, 27, 38, 40, 49, 50, 51, 52, 53, 67, 0x61, 0x65}) {
    EXPECT_EQ(keys::VirtualKeyOf(*keys::MakeKeyRelease(code)), code) << code;
  }
  EXPECT_EQ(keys::VirtualKeyOf(*keys::MakeKeyRelease(112)), std::nullopt) << "F1 acts on nothing";
}

}  // namespace
