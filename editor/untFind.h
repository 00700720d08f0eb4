#pragma once

#include <QDialog>
#include <string>

#include "texts/TextSearch.h"
#include "ui_untFind.h"

// The find window: a text, what replaces it, how it is matched, and where. It stays open beside
// the editor; its two buttons are told to the editor window, which owns the modules.
class TfrmFind : public QDialog, public Ui::TfrmFind {
  Q_OBJECT

 public:
  explicit TfrmFind(QWidget* parent = nullptr);

  // Shown, raised and the text to find, or for Replace the replacement once there is a text to
  // find, given the focus.
  void ShowFor(bool replace);

  // cp1251.
  std::string Pattern() const;
  std::string Replacement() const;
  text_search::Options Options() const;
  bool InAllModules() const { return AllModules->isChecked(); }

 Q_SIGNALS:
  void FindAllClicked();
  void ReplaceAllClicked();
};
