#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui_untLDETest.h"

class ModuleDocument;
class ModuleTable;

namespace check {
class Layout;
}

// The editor's test of a module: it plays a module document's table from its first row as the story
// view would, by the rules of engine/LineRules.h, without the game behind it. The table is only
// read; no result code is carried out and no module or file is opened, so the test changes nothing.
//
// A result code is shown instead, in square brackets on a line of its own after the text: the
// code of the answer that led to the page first, as "[ответ: G+5]", then the line's own, as
// "[G+2|9]". Where the test cannot follow an answer the page says why and has no answers:
// "Строки 12 в модуле нет." for a line the module lacks, "Конец приключения: дальше игра идёт по
// сценарию кампании." for "-1", and "Переход в модуль «name»: тест окончен." for "*name" and
// for the editor's "#name". An answer whose Go stays on the page shows the page again with that
// answer's code; the codes of an answer that ends the test are shown under its closing text.
//
// A text or an answer that the game's window would cut is shown as far as the game shows it,
// then "…", with a tool tip that says by how much it overflows.
class TfrmLDETest : public QDialog, public Ui::TfrmLDETest {
  Q_OBJECT

 public:
  // The document must outlive the dialog.
  explicit TfrmLDETest(const ModuleDocument& document, QWidget* parent = nullptr);
  ~TfrmLDETest() override;

  // Plays the table from FirstRow, its first row unless the author tests from another, now and
  // each time the dialog is shown; a Note after the title says why it starts there.
  void Play(std::int32_t firstRow = 0, const QString& note = {});
  const ModuleTable& Table() const { return *table_; }

  void FormShow();
  void P1Click();
  void P2Click();
  void P3Click();
  void P4Click();
  void P5Click();

  std::array<CaptionLabel*, 5> Answers() const { return {P1, P2, P3, P4, P5}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Answer N, 1 to 5, of the page shown; a blank answer does nothing.
  void ChooseAnswer(int n);
  void ShowRow(std::int32_t row, const std::string& answerCode);
  void ShowClosing(std::string text, const std::string& answerCode);
  const check::Layout& GameLayout();

  const ModuleTable* table_;
  std::int32_t firstRow_ = 0;
  // The row of the page shown, whose answers are the rows after it.
  std::int32_t lineOffset_ = 0;
  std::unique_ptr<check::Layout> layout_;
  QString title_;
};
