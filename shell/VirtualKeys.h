#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <memory>
#include <optional>

// Keys are told apart by their Windows virtual-key codes, and letters and digits by where they
// sit on the keyboard rather than by what they type, so that C acts on a Russian layout (where
// the same key types Es) and the keypad's digits stay apart from the main row's.
namespace keys {

std::optional<std::uint16_t> VirtualKeyOf(const QKeyEvent& event);

// A key release of Code as the keyboard of this system would send it.
std::unique_ptr<QKeyEvent> MakeKeyRelease(std::uint16_t code);

}  // namespace keys
