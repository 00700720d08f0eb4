#pragma once

#include <string_view>

// The frames of the game's screens whose texts can run too long: their sizes and their fonts'
// heights, in pixels of the screen at its own size. The game's frames are sized from this table and
// the checks measure texts in it, so that no check measures a frame the game does not have. Where
// each frame stands is its form's (forms/untFField.ui, forms/untFMenu.ui).
namespace page_frames {

struct Frame {
  int width = 0;
  int height = 0;
  int fontHeight = 0;
};

// The face of every frame's text, in bold; the version label keeps the application's font.
inline constexpr std::string_view kFontFamily = "Georgia";

inline constexpr int kScreenWidth = 798;
// The page's text beside the portrait, and each of the five answer panels under it.
inline constexpr Frame kStory{670, 368, 27};
inline constexpr Frame kAnswer{kScreenWidth, 22, 19};
// The menu's entries and the line of explanation under the highlighted one.
inline constexpr Frame kMenuCaption{300, 25, 21};
inline constexpr Frame kMenuExplanation{300, 18, 13};
// The version label grows with its text from its left edge to the screen's.
inline constexpr int kVersionLeft = 8;
inline constexpr int kVersionWidth = kScreenWidth - kVersionLeft;

}  // namespace page_frames
