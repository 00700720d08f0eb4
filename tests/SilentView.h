#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/GameView.h"

// A view of a game that shows nothing: for tests that read the game's state, not its screen.
class SilentView : public GameView {
 public:
  void ShowText(const std::string&) override {}
  void ShowAnswer(int, const std::string&) override {}
  void ShowPortrait(const std::filesystem::path&) override {}
  void ShowHint(const std::string&) override {}
  void ShowScreen(std::uint8_t) override {}
};
