#include "engine/Game.h"

#include "engine/ModuleTable.h"

Game::Game(ModuleTable& table, Inventory& inventory, GameView& view, GameServices& services)
    : NewTable([&table] { table.Clear(); }),
      table_(table),
      inventory_(inventory),
      view_(view),
      services_(services) {}

void Game::ShowScreen(std::uint8_t n) {
  Screen = n;
  view_.ShowScreen(n);
}

void Game::ClearPage() {
  SetText({});
  for (int n = 1; n <= GameView::kAnswers; ++n) SetAnswer(n, {});
}

void Game::SetText(std::string text) {
  page_.Text = std::move(text);
  view_.ShowText(page_.Text);
}

void Game::SetAnswer(int n, std::string caption) {
  std::string& answer = page_.Answers[static_cast<std::size_t>(n - 1)];
  answer = std::move(caption);
  view_.ShowAnswer(n, answer);
}

std::string Game::Phrase(const char* pool) {
  std::string phrase;
  services_.RandomPhrase(Language, pool, phrase);
  return phrase;
}

void Game::ShowNextHint() {
  view_.ShowHint(Phrase("hints"));
}

// Encounter pages leave answers 3 to 5 blank, so only 1 and 2 have encounter paths.
void Game::PickAnswer(int n) {
  if (n < 1 || n > GameView::kAnswers || page_.Answers[static_cast<std::size_t>(n - 1)].empty()) {
    return;
  }
  if (InEncounter && n == 1) {
    LeaveEncounterPage();
  } else if (InEncounter && n == 2) {
    TakeFind();
  } else {
    ChooseAnswer(n);
  }
}
