#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "ui_untFJournal.h"

// The journal: the pages read in this game, each with the answer chosen on it, the newest last
// and in view, to read again. A screen reader reads it as a text; the keys scroll it.
class TfrmFJournal : public QWidget, public Ui::TfrmFJournal {
  Q_OBJECT

 public:
  explicit TfrmFJournal(QWidget* parent = nullptr);

  // Empty is what it says of a game with no page read yet.
  void ShowEntries(const std::string& title, const std::vector<Game::JournalEntry>& journal,
                   const std::string& empty);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ScrollToTheEnd();
};
