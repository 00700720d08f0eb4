#pragma once

#include <QWidget>
#include <cstdint>

#include "ui_untFMenu.h"

// The main menu: six entries drawn as text, each with a line of explanation shown while it is
// highlighted, and the version label. The pointer or the Up and Down keys highlight an entry; a
// click or Enter acts on it.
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
  void SelectPrevious();
  void SelectNext();
  void ResetMenu();
  std::uint8_t SelectedItem() const { return Selected; }

  void MLStartClick();
  void MLContinueClick();
  void MLExitClick();
  void MLStartMouseMove();
  void MLContinueMouseMove();
  void MLLoadMouseMove();
  void MLSaveMouseMove();
  void MLAuthorsMouseMove();
  void MLExitMouseMove();

 private:
  void Select(std::uint8_t n);
};
