#pragma once

#include <QDialog>
#include <filesystem>

#include "ui_untImage.h"

// A small window on top of the editor that shows one picture at its own size, so that an author
// sees the portrait a module names before the game shows it.
class TfrmImage : public QDialog, public Ui::TfrmImage {
  Q_OBJECT

 public:
  explicit TfrmImage(QWidget* parent = nullptr);

  // Raises the picture's load error and then leaves the window as it was.
  void ShowPicture(const std::filesystem::path& file);

 private:
  int TitleWidth() const;
  // Beside the window that opened it, where the screen has room on one side.
  void PlaceBesideOwner();
};
