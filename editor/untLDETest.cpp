/*
 * Plays a module in a dialog, one row with its five answers at a time, and shows result codes as
 * text without carrying them out. Play sets the starting row, to which FormShow returns whenever
 * the dialog is shown. Clicks and digit keys meet in ChooseAnswer, which finds the answer's row
 * from lineOffset_, works out its jump, and ends in ShowRow or ShowClosing. lineOffset_ is the row
 * whose answers are on screen, so it must change together with what is drawn. The table is read
 * through a pointer into the document, which must outlive the dialog.
 */
#include "editor/untLDETest.h"

#include <QKeyEvent>
#include <string_view>

#include "check/Layout.h"
#include "editor/FitLine.h"
#include "editor/ModuleDocument.h"
#include "engine/LineRules.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "texts/verdax.h"
#include "widgets/FontHeights.h"

namespace {

// The wording of the test; "%s" stands for what is filled in.
constexpr std::string_view kAnswerCode = "[ответ: %s]"_cp;
constexpr std::string_view kLineCode = "[%s]";
constexpr std::string_view kNoLine = "Строки %s в модуле нет."_cp;
constexpr std::string_view kEnd = "Конец приключения: дальше игра идёт по сценарию кампании."_cp;
constexpr std::string_view kModuleJump = "Переход в модуль «%s»: тест окончен."_cp;
constexpr std::string_view kCutMark = "…"_cp;

std::string Filled(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  const std::size_t at = text.find("%s");
  // Guarded by the test above, because replace() throws on a position past the end; a pattern
  // without the mark is returned as it is.
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// A result code is shown, not carried out: on a line of its own, when there is one.
void AppendCode(std::string& text, std::string_view pattern, const std::string& res) {
  // A cell of blanks alone counts as no code and adds neither brackets nor a line break.
  const std::string code = Trim(res);
  if (code.empty()) return;
  if (!text.empty()) text += "\r\n";
  text += Filled(pattern, code);
}

// Text as far as its frame shows it, ShownLength of it, and the mark; the whole when it fits.
std::string CutShort(std::string text, std::size_t shownLength) {
  if (shownLength >= text.size()) return text;
  // The text is in a single-byte code page, so cutting at a byte never splits a letter. "abcdef"
  // with a shown length of 3 becomes "abc", a space and the mark.
  text.resize(shownLength);
  return text + " " + std::string(kCutMark);
}

void SetToolTip(QWidget* widget, const fit_line::Verdict& verdict) {
  // Setting an empty tip matters: it removes the one left by the row shown before.
  widget->setToolTip(verdict.fits ? QString() : cp1251::ToUnicode(verdict.text));
}

}  // namespace

TfrmLDETest::TfrmLDETest(const ModuleDocument& document, QWidget* parent)
    : QDialog(parent), table_(&document.Table()) {
  setupUi(this);
  setObjectName(QStringLiteral("frmLDETest"));
  ApplyFontHeights(this);
  // The title as designed is kept, so that each Play adds its note to it and not to the previous
  // note.
  title_ = windowTitle();
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  ConnectHandler(P1, &CaptionLabel::Clicked, this, &TfrmLDETest::P1Click);
  ConnectHandler(P2, &CaptionLabel::Clicked, this, &TfrmLDETest::P2Click);
  ConnectHandler(P3, &CaptionLabel::Clicked, this, &TfrmLDETest::P3Click);
  ConnectHandler(P4, &CaptionLabel::Clicked, this, &TfrmLDETest::P4Click);
  ConnectHandler(P5, &CaptionLabel::Clicked, this, &TfrmLDETest::P5Click);
}

TfrmLDETest::~TfrmLDETest() = default;

const check::Layout& TfrmLDETest::GameLayout() {
  // Built when the first row is drawn, then kept for the dialog's life.
  if (!layout_) layout_ = std::make_unique<check::Layout>();
  return *layout_;
}

void TfrmLDETest::Play(std::int32_t firstRow, const QString& note) {
  firstRow_ = firstRow < 0 ? 0 : firstRow;
  setWindowTitle(note.isEmpty() ? title_ : title_ + QStringLiteral(" — ") + note);
  // Called directly because a dialog already on screen gets no show event, and would go on with
  // the old row.
  FormShow();
}

void TfrmLDETest::FormShow() {
  lineOffset_ = firstRow_;
  // No answer led to the starting row, so there is no answer code to show.
  ShowRow(firstRow_, {});
}

void TfrmLDETest::P1Click() {
  ChooseAnswer(1);
}
void TfrmLDETest::P2Click() {
  ChooseAnswer(2);
}
void TfrmLDETest::P3Click() {
  ChooseAnswer(3);
}
void TfrmLDETest::P4Click() {
  ChooseAnswer(4);
}
void TfrmLDETest::P5Click() {
  ChooseAnswer(5);
}

void TfrmLDETest::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormShow(); });
}

void TfrmLDETest::keyPressEvent(QKeyEvent* event) {
  // Qt gives the keypad's digits the same keys as the main row's, with a modifier.
  const int key = event->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_5) {
    // The key codes of the digits follow one another, so Key_3 gives answer 3.
    Guarded([this, key] { ChooseAnswer(key - Qt::Key_1 + 1); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmLDETest::ChooseAnswer(int n) {
  // An answer without a caption cannot be chosen. ShowClosing empties all the captions, so after
  // it clicks and digits do nothing until a row is shown again.
  if (Answers()[n - 1]->IsEmpty()) return;
  const ModuleTable& table = *table_;
  const std::int32_t row = lines::RowAfter(lineOffset_, n);
  const std::string& res = table.Cell(ModuleTable::kRes, row);
  const lines::Jump jump = lines::AnswerJump(table, row);

  // The game reads "#" as nothing, but a module written with that mark for another adventure
  // means one, and the test says so.
  const std::string& go = table.Cell(ModuleTable::kGo, row);
  // Must come before the switch, which would go by the game's reading of the mark. It applies only
  // when the answer's row has the hero's face.
  if (lines::IsHashJump(go) && lines::IsHero(table.Cell(ModuleTable::kFace, row))) {
    ShowClosing(Filled(kModuleJump, lines::MeantJumpOf(go).module), res);
    return;
  }
  switch (jump.kind) {
    case lines::Jump::kLine:
      if (table.Cell(ModuleTable::kLine, jump.line - 1).empty()) {
        ShowClosing(Filled(kNoLine, IntToText(jump.line)), res);
      } else {
        lineOffset_ = jump.line - 1;
        ShowRow(lineOffset_, res);
      }
      break;
    case lines::Jump::kEnd:
      ShowClosing(std::string(kEnd), res);
      break;
    case lines::Jump::kModule:
      ShowClosing(Filled(kModuleJump, jump.module), res);
      break;
    case lines::Jump::kStay:
      // The same row is drawn again, now with the code of the answer just chosen.
      ShowRow(lineOffset_, res);
      break;
  }
}

void TfrmLDETest::ShowRow(std::int32_t row, const std::string& answerCode) {
  const check::Layout& layout = GameLayout();
  const std::string shown = lines::ShownText(*table_, row);
  // Cut before the codes are appended, so a long text cannot push them out of view.
  std::string text = CutShort(shown, layout.StoryShownLength(shown));
  // The tip judges the row's own text cell, while the caption comes from ShownText.
  SetToolTip(STD, fit_line::OfPage(layout, table_->Cell(ModuleTable::kText, row)));
  AppendCode(text, kAnswerCode, answerCode);
  AppendCode(text, kLineCode, table_->Cell(ModuleTable::kRes, row));
  STD->SetCaption(std::move(text));
  const std::array<std::string, lines::kAnswers> captions = lines::AnswerCaptions(*table_, row);
  const auto answers = Answers();
  for (std::size_t k = 0; k < answers.size(); ++k) {
    const std::string& caption = captions[k];
    answers[k]->SetCaption(CutShort(caption, layout.AnswerShownLength(caption)));
    // Must find the same row as ChooseAnswer does for this answer: k counts from 0, answers from
    // 1, so k = 2 is answer 3.
    const std::int32_t answerRow = lines::RowAfter(row, static_cast<std::int32_t>(k) + 1);
    SetToolTip(answers[k], caption.empty()
                               ? fit_line::Verdict{}
                               : fit_line::OfAnswer(layout, static_cast<int>(k) + 1,
                                                    table_->Cell(ModuleTable::kText, answerRow)));
  }
}

void TfrmLDETest::ShowClosing(std::string text, const std::string& answerCode) {
  AppendCode(text, kAnswerCode, answerCode);
  STD->SetCaption(std::move(text));
  STD->setToolTip({});
  for (CaptionLabel* answer : Answers()) {
    answer->SetCaption({});
    answer->setToolTip({});
  }
}
