#pragma once

#include <QColor>

// The colours both maps draw in, so that a page and a module in the same state look alike, and the
// campaign's list marks its modules as the campaign map does: broken (a page that leads nowhere, a
// module without its file), aside (a page nothing reaches, a module the campaign never plays), and
// the rest.
namespace map_colours {

inline constexpr QColor kBrokenFill(0xff, 0xd8, 0xd8);
inline constexpr QColor kBrokenInk(0xc0, 0x00, 0x00);
inline constexpr QColor kAsideFill(0xe0, 0xe0, 0xe0);
inline constexpr QColor kAsideInk(0x80, 0x80, 0x80);
inline constexpr QColor kPageFill(0xff, 0xfd, 0xf0);
inline constexpr QColor kInk(0x20, 0x20, 0x20);
inline constexpr QColor kArrow(0x50, 0x50, 0x50);
inline constexpr QColor kLabel(0x30, 0x30, 0x60);

}  // namespace map_colours
