/*
 * Shows the list of saves and lets only enabled lines be highlighted by pointer or keys, or
 * chosen. ShowEntries fills the lines and sets the first highlight; Select, Step and Choose then
 * move it through Highlight, which keeps Selected, the drawing and the focus together. Choose
 * alone emits EntryChosen.
 */
#include "shell/untFSlots.h"

#include "platform/ErrorBoundary.h"
#include "shell/EntryHighlight.h"
#include "widgets/FontHeights.h"

TfrmFSlots::TfrmFSlots(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ApplyFontHeights(this);
  const auto entries = Entries();
  for (int n = 0; n < kEntries; ++n) {
    CaptionLabel* entry = entries[static_cast<std::size_t>(n)];
    entry->SetPressable(true);
    entry->SetElided(true);
    connect(entry, &CaptionLabel::Clicked, this, [this, n] { Guarded([&] { Choose(n); }); });
    connect(entry, &CaptionLabel::PointerMoved, this, [this, n] { Guarded([&] { Select(n); }); });
  }
}

std::array<CaptionLabel*, TfrmFSlots::kEntries> TfrmFSlots::Entries() const {
  return {Slot0, Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Slot7, Slot8, Slot9};
}

void TfrmFSlots::ShowEntries(const std::string& title, const std::vector<std::string>& captions,
                             const std::vector<bool>& choosable, int selected) {
  SlotsTitle->SetCaption(title);
  const auto entries = Entries();
  for (std::size_t n = 0; n < entries.size(); ++n) {
    // Lists shorter than the frame are allowed: a line without a caption is blank, and one without
    // a choosable flag is disabled.
    entries[n]->SetCaption(n < captions.size() ? captions[n] : std::string());
    entries[n]->setEnabled(n < choosable.size() && choosable[n]);
  }
  Highlight(selected);
}

// A number outside the list, such as -1, leaves no line highlighted and the focus where it was.
void TfrmFSlots::Highlight(int entry) {
  Selected = entry;
  const auto entries = Entries();
  for (int n = 0; n < kEntries; ++n) {
    ShowEntryHighlighted(entries[static_cast<std::size_t>(n)], n == entry);
  }
  FocusSelected();
}

void TfrmFSlots::FocusSelected() {
  if (Selected >= 0 && Selected < kEntries) {
    FocusHighlighted(this, Entries()[static_cast<std::size_t>(Selected)]);
  }
}

void TfrmFSlots::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FocusSelected();
}

void TfrmFSlots::Select(int entry) {
  if (entry == Selected || entry < 0 || entry >= kEntries) return;
  if (!Entries()[static_cast<std::size_t>(entry)]->isEnabled()) return;
  Highlight(entry);
}

void TfrmFSlots::Step(int by) {
  const auto entries = Entries();
  int entry = Selected;
  for (int tried = 0; tried < kEntries; ++tried) {
    // Adding kEntries keeps the remainder from going negative: with ten lines, up from 0 is (0 - 1
    // + 10) % 10 = 9. The last try is the starting line itself, and if no line is enabled nothing
    // changes.
    entry = (entry + by + kEntries) % kEntries;
    if (entries[static_cast<std::size_t>(entry)]->isEnabled()) {
      Highlight(entry);
      return;
    }
  }
}

void TfrmFSlots::SelectPrevious() {
  Step(-1);
}

void TfrmFSlots::SelectNext() {
  Step(1);
}

void TfrmFSlots::Choose(int entry) {
  if (entry < 0 || entry >= kEntries || !Entries()[static_cast<std::size_t>(entry)]->isEnabled()) {
    return;
  }
  // The highlight moves first, so Selected already names the chosen line when the signal's
  // receivers run.
  Highlight(entry);
  Q_EMIT EntryChosen(entry);
}
