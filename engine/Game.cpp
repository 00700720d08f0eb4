/*
 * Keeps the shown page, the journal and the hint bar's notes, and tells the view of each change.
 * PickAnswer takes the player's choice: it starts a turn, enters the choice in the journal and
 * hands over to the encounter or dialogue code, which shows what follows through SetText and
 * SetAnswer. The note flags and rewards_ last for a turn, so BeginTurn has to come before its
 * first reward.
 */
#include "engine/Game.h"

#include <algorithm>

#include "engine/ModuleTable.h"
#include "items/Inventory.h"
#include "texts/verdax.h"

// The references are kept, and this first NewTable captures the table too, so all four arguments
// must outlive the game.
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

void Game::BeginTurn() {
  noteOfThisTurn_ = false;
  rewards_.clear();
}

// A note stays through the rest of its turn, so that a reward of the answer chosen is still seen
// on the page the answer leads to.
void Game::ClearPage() {
  if (noteShown_ && !noteOfThisTurn_) {
    view_.EndNote();
    noteShown_ = false;
  }
  SetText({});
  for (int n = 1; n <= GameView::kAnswers; ++n) SetAnswer(n, {});
}

void Game::SetText(std::string text) {
  page_.Text = std::move(text);
  view_.ShowText(page_.Text);
  // ClearPage passes an empty text through here; without this check it would put a blank entry
  // into the journal before each new page.
  if (page_.Text.empty() || restoring_) return;
  journal_.push_back({page_.Text, {}});
  if (journal_.size() > kJournalPages) journal_.erase(journal_.begin());
}

void Game::RestoreJournal(std::vector<JournalEntry> journal) {
  if (journal.size() > kJournalPages) {
    journal.erase(journal.begin(), journal.end() - static_cast<std::ptrdiff_t>(kJournalPages));
  }
  journal_ = std::move(journal);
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
  noteShown_ = false;
  view_.ShowHint(Phrase("hints"));
}

void Game::ShowNote(const std::string& note) {
  noteShown_ = true;
  noteOfThisTurn_ = true;
  view_.ShowNote(note);
}

void Game::ClearHint() {
  noteShown_ = false;
  view_.ShowHint({});
}

// What a catalogue without the kind puts into a slot is lost again: no reward to tell.
void Game::Rewarded(std::int32_t item, std::int32_t amount) {
  if (!KeepsKind(inventory_.Catalogue, item)) return;
  // One turn can pay twice, for the answer and for the line it leads to: gold 5 and then 3 shows
  // as +8.
  auto found = std::find_if(rewards_.begin(), rewards_.end(),
                            [item](const auto& reward) { return reward.first == item; });
  if (found == rewards_.end()) {
    rewards_.emplace_back(item, amount);
  } else {
    found->second = SaturatingAdd(found->second, amount);
  }
  std::string line;
  for (const auto& [entry, total] : rewards_) {
    if (!line.empty()) line += ", ";
    line += inventory_.Catalogue[static_cast<std::size_t>(entry)].Name + " +" + IntToText(total);
  }
  ShowNote(line);
}

void Game::ShowPicture(const std::filesystem::path& picture) {
  page_.Picture = picture;
  view_.ShowPortrait(picture);
}

// InEncounter, EncounterName and LineOffset are read here but not set, so they must be restored
// before the call. The module's lines come first because SpeakerOf reads them.
void Game::RestorePage(const std::string& module, const Page& page) {
  if (module.empty()) {
    Module.clear();
    NewTable();
  } else {
    ReadModuleLines(module);
  }
  ClearPage();
  restoring_ = true;
  SetText(page.Text);
  restoring_ = false;
  for (int n = 1; n <= GameView::kAnswers; ++n) {
    SetAnswer(n, page.Answers[static_cast<std::size_t>(n - 1)]);
  }
  ShowPicture(page.Picture);
  view_.ShowSpeaker(InEncounter ? EncounterName : SpeakerOf(LineOffset));
}

// Encounter pages leave answers 3 to 5 blank, so only 1 and 2 have encounter paths.
void Game::PickAnswer(int n) {
  if (n < 1 || n > GameView::kAnswers || page_.Answers[static_cast<std::size_t>(n - 1)].empty()) {
    return;
  }
  BeginTurn();
  // This comes before the branches, which may add the next page to the journal: back() would then
  // be that page.
  if (!journal_.empty()) journal_.back().Answer = page_.Answers[static_cast<std::size_t>(n - 1)];
  if (InEncounter && n == 1) {
    LeaveEncounterPage();
  } else if (InEncounter && n == 2) {
    TakeFind();
  } else {
    ChooseAnswer(n);
  }
}
