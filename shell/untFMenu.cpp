/*
 * Keeps one menu entry highlighted and turns clicks into signals that say what was chosen.
 * Selected holds the entry wanted and Shown the one last applied; keys and pointer set Selected,
 * and ApplySelection redraws when the two differ. Entry numbers count from 1, and both fields
 * start at 0, which stands for no entry.
 */
#include "shell/untFMenu.h"

#include <utility>

#include "platform/ErrorBoundary.h"
#include "shell/EntryHighlight.h"
#include "shell/FrameSize.h"
#include "shell/MenuEntries.h"
#include "widgets/FontHeights.h"

namespace {

// Only these two entries can be passed over; for the others the flags make no difference.
bool Skipped(std::uint8_t entry, bool canContinue, bool canSave) {
  return (entry == kContinueEntry && !canContinue) || (entry == kSaveEntry && !canSave);
}

}  // namespace

TfrmFMenu::TfrmFMenu(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ApplyFontHeights(this);
  const auto entries = Entries();
  const auto explanations = Explanations();
  for (CaptionLabel* entry : entries) {
    SizeFrame(*entry, page_frames::kMenuCaption);
    entry->SetPressable(true);
  }
  for (CaptionLabel* explanation : explanations) {
    SizeFrame(*explanation, page_frames::kMenuExplanation);
  }
  VersionLabel->move(page_frames::kVersionLeft, VersionLabel->y());
  ConnectHandler(MLStart, &CaptionLabel::Clicked, this, &TfrmFMenu::MLStartClick);
  // The handlers' names do not follow the labels here: MLContinue runs MLResumeClick, which emits
  // ContinueChosen, while MLContinueClick belongs to MLAuthors and emits StoryChosen.
  ConnectHandler(MLContinue, &CaptionLabel::Clicked, this, &TfrmFMenu::MLResumeClick);
  ConnectHandler(MLAuthors, &CaptionLabel::Clicked, this, &TfrmFMenu::MLContinueClick);
  ConnectHandler(MLLoad, &CaptionLabel::Clicked, this, &TfrmFMenu::MLLoadClick);
  ConnectHandler(MLSave, &CaptionLabel::Clicked, this, &TfrmFMenu::MLSaveClick);
  ConnectHandler(MLExit, &CaptionLabel::Clicked, this, &TfrmFMenu::MLExitClick);
  // The line of explanation under the highlighted entry is part of it: a click there chooses it.
  for (std::size_t entry = 0; entry < kMenuEntries; ++entry) {
    connect(explanations[entry], &CaptionLabel::Clicked, entries[entry], &CaptionLabel::Press);
  }
  ConnectHandler(MLStart, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLStartMouseMove);
  ConnectHandler(MLContinue, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLContinueMouseMove);
  ConnectHandler(MLLoad, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLLoadMouseMove);
  ConnectHandler(MLSave, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLSaveMouseMove);
  ConnectHandler(MLAuthors, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLAuthorsMouseMove);
  ConnectHandler(MLExit, &CaptionLabel::PointerMoved, this, &TfrmFMenu::MLExitMouseMove);
}

// The entry with number n stands at position n - 1, so this order has to agree with the entry
// constants and with Explanations.
std::array<CaptionLabel*, kMenuEntries> TfrmFMenu::Entries() const {
  return {MLStart, MLContinue, MLLoad, MLSave, MLAuthors, MLExit};
}

std::array<CaptionLabel*, kMenuEntries> TfrmFMenu::Explanations() const {
  return {SLStart, SLContinue, SLLoad, SLSave, SLAuthors, SLExit};
}

// Draws the highlight without touching Selected or Shown; ApplySelection keeps those in step. With
// 0 every explanation is hidden and no entry is highlighted.
void TfrmFMenu::HighlightItem(std::uint8_t n) {
  const auto entries = Entries();
  const auto explanations = Explanations();
  for (std::uint8_t entry = 0; entry < kMenuEntries; ++entry) {
    explanations[entry]->setVisible(entry + 1 == n);
    ShowEntryHighlighted(entries[entry], entry + 1 == n);
  }
  FocusEntry(n);
}

void TfrmFMenu::FocusEntry(std::uint8_t n) {
  // The check keeps 0, the state before any selection, from indexing in front of the array.
  if (n >= 1 && n <= kMenuEntries) FocusHighlighted(this, Entries()[n - 1]);
}

void TfrmFMenu::ShowVersion(std::string caption) {
  VersionLabel->SetCaption(std::move(caption));
  // While the menu is hidden the label is left unmeasured; showEvent sizes it later.
  if (isVisible()) VersionLabel->adjustSize();
}

void TfrmFMenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Measuring loads the menu's face, which the editor's hidden game window never needs.
  VersionLabel->adjustSize();
  // ApplySelection does nothing for an entry that is already highlighted, so a menu that is shown
  // again has to ask for the focus itself.
  FocusEntry(Shown);
}

void TfrmFMenu::ApplySelection() {
  // The pointer reports many moves over the same entry; only the first one redraws.
  if (Selected == Shown) return;
  HighlightItem(Selected);
  Shown = Selected;
}

void TfrmFMenu::SelectPrevious(bool canContinue, bool canSave) {
  Step(-1, canContinue, canSave);
}

void TfrmFMenu::SelectNext(bool canContinue, bool canSave) {
  Step(1, canContinue, canSave);
}

// Continue and Save are never next to each other, so one step more passes over either.
void TfrmFMenu::Step(int by, bool canContinue, bool canSave) {
  // Wraps at both ends: down from 6 gives 1, and up from 1 gives 6. From 0, down gives 1 and up
  // gives 6.
  const auto next = [by](std::uint8_t entry) -> std::uint8_t {
    if (by > 0) return entry < kMenuEntries ? entry + 1 : 1;
    return entry > 1 ? entry - 1 : kMenuEntries;
  };
  Selected = next(Selected);
  // The skip comes before ApplySelection, so a passed-over entry is not highlighted on the way.
  // Without a game or save to continue, down from New game lands on Continue and moves on to Load.
  if (Skipped(Selected, canContinue, canSave)) Selected = next(Selected);
  ApplySelection();
}

void TfrmFMenu::ResetMenu(std::uint8_t entry) {
  Selected = entry;
  ApplySelection();
}

// Selected can also be set as a property, which draws nothing, so the highlight is brought up to
// date before the signal goes out.
void TfrmFMenu::MLStartClick() {
  ApplySelection();
  Q_EMIT NewGameChosen();
}

void TfrmFMenu::MLContinueClick() {
  Q_EMIT StoryChosen();
}

void TfrmFMenu::MLResumeClick() {
  Q_EMIT ContinueChosen();
}

void TfrmFMenu::MLLoadClick() {
  Q_EMIT LoadChosen();
}

void TfrmFMenu::MLSaveClick() {
  Q_EMIT SaveChosen();
}

void TfrmFMenu::MLExitClick() {
  Q_EMIT ExitChosen();
}

void TfrmFMenu::Select(std::uint8_t n) {
  Selected = n;
  ApplySelection();
}

void TfrmFMenu::MLStartMouseMove() {
  Select(kNewGameEntry);
}
void TfrmFMenu::MLContinueMouseMove() {
  Select(kContinueEntry);
}
void TfrmFMenu::MLLoadMouseMove() {
  Select(kLoadEntry);
}
void TfrmFMenu::MLSaveMouseMove() {
  Select(kSaveEntry);
}
void TfrmFMenu::MLAuthorsMouseMove() {
  Select(kCreditsEntry);
}
void TfrmFMenu::MLExitMouseMove() {
  Select(kExitEntry);
}
