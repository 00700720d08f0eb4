#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "engine/SaveSlots.h"
#include "ui_untFSlots.h"

// The list of saves that Save and Load open: the autosave and nine slots, one line each. The
// pointer or the Up and Down keys highlight a line, and the focus follows the highlight so that
// a screen reader reads it; a click, Enter or the line's digit chooses it, which the frame tells
// the game window.
class TfrmFSlots : public QWidget, public Ui::TfrmFSlots {
  Q_OBJECT
  Q_PROPERTY(int Selected MEMBER Selected)

 public:
  static constexpr int kEntries = save_slots::kSlots;

  explicit TfrmFSlots(QWidget* parent = nullptr);

  int Selected = 0;

  std::array<CaptionLabel*, kEntries> Entries() const;
  // Title over the lines, each line's caption and whether it can be chosen, and the line
  // highlighted first.
  void ShowEntries(const std::string& title, const std::vector<std::string>& captions,
                   const std::vector<bool>& choosable, int selected);
  // Up and Down pass over the lines that cannot be chosen.
  void SelectPrevious();
  void SelectNext();
  void Select(int entry);
  // As a click on the line does.
  void Choose(int entry);

 Q_SIGNALS:
  void EntryChosen(int entry);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Highlight(int entry);
  void Step(int by);
  void FocusSelected();
};
