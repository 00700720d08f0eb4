#pragma once

#include <QWidget>
#include <cstdint>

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

  void HighlightItem(std::uint8_t n);
  void ApplySelection();
  // Before the first game these pass over Continue and Save, which cannot be chosen yet.
  void SelectPrevious(bool gameStarted);
  void SelectNext(bool gameStarted);
  void ResetMenu();
  std::uint8_t SelectedItem() const { return Selected; }

  void MLStartClick();
  void MLContinueClick();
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
  // Continue or Credits: both return to the story as it was left.
  void StoryChosen();
  void LoadChosen();
  void SaveChosen();
  void ExitChosen();

 private:
  void Select(std::uint8_t n);
};
