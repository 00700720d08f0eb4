#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/LineRules.h"

// Where the rules show what they do: the story page (its text, five answers, the portrait or
// encounter picture and the hint bar) and the screen. The game window is one; the editor's test
// player and the tests have their own.
class GameView {
 public:
  static constexpr int kAnswers = lines::kAnswers;

  virtual ~GameView() = default;

  virtual void ShowText(const std::string& text) = 0;
  // Answer N, from 1 to 5; an empty caption leaves it blank.
  virtual void ShowAnswer(int n, const std::string& caption) = 0;
  // Raises the picture loader's error for a file that cannot be shown; an empty path shows none.
  virtual void ShowPortrait(const std::filesystem::path& picture) = 0;
  // Who speaks on the page: the line's Face, the module's title for the narrator, or the event of
  // an encounter page. A screen reader names the portrait so.
  virtual void ShowSpeaker(const std::string& /*who*/) {}
  virtual void ShowHint(const std::string& hint) = 0;
  // A note of the game in the hint bar over the hint, and the hint back after it.
  virtual void ShowNote(const std::string& note) { ShowHint(note); }
  virtual void EndNote() {}
  virtual void ShowScreen(std::uint8_t screen) = 0;
};
