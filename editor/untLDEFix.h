#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "ui_untLDEFix.h"

class ModuleTable;
class TfrmWide;

namespace check {
class Layout;
}
namespace fit_line {
struct Verdict;
}

// The editor's line editor: one row of a module table as an author reads it, who speaks, what is
// said, where the line leads and what it does, written back into the row only by "Готово".
//
// A result cell is a two-character key and its parameters, the main one and, after a bar, the
// extra one; a key the list does not know is kept as written, with no kind selected. A jump to
// another adventure is written "*name", the form the game follows.
class TfrmLDEFix : public QDialog, public Ui::TfrmLDEFix {
  Q_OBJECT

 public:
  explicit TfrmLDEFix(QWidget* parent = nullptr);
  ~TfrmLDEFix() override;

  // Shows Row of Table modally; true when "Готово" wrote the fields back into the row. The table
  // is read when the dialog opens and written, if at all, when it closes.
  bool Edit(ModuleTable& table, std::int32_t row);

  // The user's choices; the dialog's own filling of the fields runs none of them.
  void ComboBox1Change();
  void RadioGroup2Click();

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void FormHide();

  // The text editor of "...", made the first time it is needed; null before.
  TfrmWide* TextEditor() const { return frmWide; }

  // How Text fits the game's window, as the line the dialog edits would show it: on the page, or,
  // while the hero speaks, on the panel of its answer.
  fit_line::Verdict FitOf(const std::string& text) const;
  // FitLabel under the text, renewed as the author types or changes the speaker.
  void UpdateFitLine();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowRow();
  // The answer's number on its page: one more than the hero lines right before it.
  int AnswerNumber() const;

  ModuleTable* table_ = nullptr;
  std::int32_t row_ = 0;
  bool written_ = false;
  TfrmWide* frmWide = nullptr;
  std::unique_ptr<check::Layout> layout_;
};
