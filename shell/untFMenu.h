#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "shell/MenuEntries.h"
#include "ui_untFMenu.h"

// The main menu: six entries drawn as text, each with a line of explanation shown while it is
// highlighted, and the version label. The pointer or the Up and Down keys highlight an entry; a
// click or Enter chooses it, which the frame tells the game window.
class TfrmFMenu : public QWidget, public Ui::TfrmFMenu {
  Q_OBJECT
  Q_PROPERTY(uchar Selected MEMBER Selected)
  Q_PROPERTY(uchar Shown MEMBER Shown)

 public:
  explicit TfrmFMenu(QWidget* parent = nullptr);

  std::uint8_t Selected = 0;
  std::uint8_t Shown = 0;

  // The six entries, New game first, and the line of explanation of each, in the same order.
  std::array<CaptionLabel*, kMenuEntries> Entries() const;
  std::array<CaptionLabel*, kMenuEntries> Explanations() const;
  void HighlightItem(std::uint8_t n);
  void ApplySelection();
  // These pass over Continue and Save while they cannot be chosen: Continue before a game has
  // been started or a save is there to continue, Save before a game has been started.
  void SelectPrevious(bool canContinue, bool canSave);
  void SelectNext(bool canContinue, bool canSave);
  // Selects Entry, New game unless there is a game to continue.
  void ResetMenu(std::uint8_t entry);
  std::uint8_t SelectedItem() const { return Selected; }
  // The version label's text, sized to it once the menu is on screen.
  void ShowVersion(std::string caption);

  void MLStartClick();
  void MLContinueClick();
  void MLResumeClick();
  void MLLoadClick();
  void MLSaveClick();
  void MLExitClick();
  void MLStartMouseMove();
  void MLContinueMouseMove();
  void MLLoadMouseMove();
  void MLSaveMouseMove();
  void MLAuthorsMouseMove();
  void MLExitMouseMove();

 Q_SIGNALS:
  void NewGameChosen();
  // Credits: returns to the story as it was left.
  void StoryChosen();
  // Continue: the game in progress, or else the save written last.
  void ContinueChosen();
  void LoadChosen();
  void SaveChosen();
  void ExitChosen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Select(std::uint8_t n);
  void FocusEntry(std::uint8_t n);
  void Step(int by, bool canContinue, bool canSave);
};
