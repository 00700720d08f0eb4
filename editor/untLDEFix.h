#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LineRules.h"
#include "engine/ModuleTable.h"
#include "ui_untLDEFix.h"

class QCompleter;
class TfrmWide;

namespace check {
class Layout;
}
namespace fit_line {
struct Verdict;
}

// The editor's line editor: one row of a module table as an author reads it, who speaks, what is
// said, where the line leads and what it does, given back as the row's new cells only by
// "Готово".
//
// A result cell is a two-character key and its parameters, the main one and, after a bar, the
// extra one; a key the list does not know is kept as written, with no kind selected. A jump to
// another adventure is written "*name", the form the game follows.
class TfrmLDEFix : public QDialog, public Ui::TfrmLDEFix {
  Q_OBJECT

 public:
  explicit TfrmLDEFix(QWidget* parent = nullptr);
  ~TfrmLDEFix() override;

  // Shows a row's Cells modally. "Готово" hands the row's new cells, its number kept, to Write as
  // it closes the dialog, so that the row is written before anything else can run; "Отмена" and
  // the close box hand over nothing. AnswerNumber is the number the row has among the answers of
  // its page while the hero speaks it, which the fit line measures it with.
  void Edit(const ModuleTable::Row& cells, std::function<void(const ModuleTable::Row&)> write,
            int answerNumber = 1);

  // What the jump fields offer from the next Edit on: the lines of Table, each as its number
  // and first words («7 — Работы в городе нет…»), for the line field, which takes only digits;
  // the names of Modules for the adventure field, whose tool tip tells of a name not among them.
  void OfferJumpTargets(const ModuleTable& table, const std::vector<std::string>& modules);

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
  void Edit3Change();
  // The Go and the Res cell the fields stand for.
  lines::Jump JumpOfFields() const;
  std::string ResOfFields() const;

  ModuleTable::Row cells_;
  std::function<void(const ModuleTable::Row&)> write_;
  int answerNumber_ = 1;
  TfrmWide* frmWide = nullptr;
  QCompleter* lines_;
  QCompleter* modules_;
  std::unique_ptr<check::Layout> layout_;
};
