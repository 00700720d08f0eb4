/*
 * Plays a ten-row adventure in the editor's test dialog and checks the page shown, the five answer
 * captions and where each answer leads. Adventure() turns kRows into a table, a ModuleDocument is
 * built on it, and each test opens its own dialog over that document and calls Play() before
 * reading anything. Clicks and digit keys are sent as events straight to the widgets, so the
 * dialog's own handlers choose the answers. Expected pages are shared constants in Windows-1251
 * bytes, as captions are.
 */
#include "editor/untLDETest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ModuleDocument.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "tests/RecordingServices.h"

namespace {

// The line number is a column of its own here. In kRows it is always the row's index plus one, so
// go "5" leads to row 4.
struct Row {
  std::string_view line, face, text, go, res;
};

// Two pages: the gate, whose answers are rows 1 to 3, and the yard (line 5), whose answers are
// rows 5 to 8 and whose fifth row belongs to the guard.
const Row kRows[] = {
    {"1", "Страж"_cp, "Ворота {заперты|закрыты}.|Стражник молчит."_cp, "", "G+2|9"},
    {"2", "Герой"_cp, "Войти"_cp, "5", " G+5 "},
    {"3", "Герой"_cp, "", "5", ""},
    {"4", "Герой"_cp, "Уйти"_cp, "-1", "G+3"},
    {"5", "Страж"_cp, "Во дворе тихо."_cp, "", ""},
    {"6", "Герой"_cp, "В замок"_cp, "*castle", ""},
    {"7", "Герой"_cp, "В другое приключение"_cp, "#north", ""},
    {"8", "Герой"_cp, "В погреб"_cp, "12", ""},
    {"9", "Герой"_cp, "Подождать"_cp, "", "G+1"},
    {"10", "Страж"_cp, "Не ответ"_cp, "1", ""},
};

ModuleTable Adventure() {
  ModuleTable table;
  table.SetRowCount(static_cast<std::int32_t>(std::size(kRows)));
  for (std::int32_t r = 0; r < table.RowCount(); ++r) {
    const Row& row = kRows[r];
    table.SetCell(ModuleTable::kLine, r, std::string(row.line));
    table.SetCell(ModuleTable::kFace, r, std::string(row.face));
    table.SetCell(ModuleTable::kText, r, std::string(row.text));
    table.SetCell(ModuleTable::kGo, r, std::string(row.go));
    table.SetCell(ModuleTable::kRes, r, std::string(row.res));
  }
  return table;
}

// Every cell up to a few rows past the last, and the row count.
std::vector<std::string> Contents(const ModuleTable& table) {
  // The row count comes first, so a row added with blank cells would also make the lists differ.
  std::vector<std::string> cells{std::to_string(table.RowCount())};
  for (std::int32_t r = 0; r < table.RowCount() + 5; ++r) {
    for (int c = 0; c < ModuleTable::kColumns; ++c) cells.push_back(table.Cell(c, r));
  }
  return cells;
}

// Five labels give four bars, and a blank label leaves nothing between its bars: "1. Войти||3.
// Уйти||" has the second, fourth and fifth blank.
std::string AnswersOf(const TfrmLDETest& dialog) {
  std::string joined;
  for (const CaptionLabel* answer : dialog.Answers()) {
    if (answer != dialog.P1) joined += "|";
    joined += answer->Caption();
  }
  return joined;
}

// Only the release is sent, so the label has to act on that alone.
void Click(CaptionLabel* label) {
  const QPointF at(2, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(label, &release);
}

void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(widget, &press);
}

// A bar inside braces parts two wordings, of which the second is expected here. A bar outside them
// breaks the line. The result code follows in brackets, as written and not carried out.
const std::string kGate("Ворота закрыты.\r\nСтражник молчит.\r\n[G+2|9]"_cp);
// The answer with no text keeps its place, so the next one is still number 3.
const std::string kGateAnswers("1. Войти||3. Уйти||"_cp);
// The yard has no result code of its own. The one shown belongs to the answer that led here, with
// the blanks around " G+5 " removed.
const std::string kYard("Во дворе тихо.\r\n[ответ: G+5]"_cp);
// The fifth place is blank because that row's face is the guard's, which ends the run of answers.
const std::string kYardAnswers("1. В замок|2. В другое приключение|3. В погреб|4. Подождать|"_cp);

class TestDialog : public ::testing::Test {
 protected:
  // Runs after each test, so an error box shown at any point fails it, even if the pages were
  // right.
  void TearDown() override { EXPECT_TRUE(services.errors.empty()); }
  RecordingServices services;
  ModuleTable table = Adventure();
  // Built on the table, so it has to be declared after it.
  const ModuleDocument document{table};
};

TEST_F(TestDialog, IsASmallWindowWithOnlyACloseBox) {
  TfrmLDETest dialog(document);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("frmLDETest"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Приключение"));
  EXPECT_EQ(&dialog.Table(), &table) << "the document's table";
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  for (const Qt::WindowType hint : {Qt::WindowContextHelpButtonHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint}) {
    EXPECT_FALSE(flags.testFlag(hint)) << hint;
  }
  dialog.Play();
  dialog.show();
  EXPECT_EQ(dialog.size(), QSize(593, 277));
  EXPECT_EQ(dialog.STD->geometry(), QRect(8, 8, 577, 176));
  // The labels are stacked without gaps: 184 + 4 * 17 = 252. The last ends at 269, and a margin of
  // 8 gives the height of 277.
  EXPECT_EQ(dialog.P1->geometry(), QRect(8, 184, 577, 17));
  EXPECT_EQ(dialog.P5->geometry(), QRect(8, 252, 577, 17));
  EXPECT_EQ(dialog.P3->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(dialog.STD->font().pixelSize(), 11);
}

TEST_F(TestDialog, ShowsTheFirstLineWithItsResultCodeAndAnswers) {
  TfrmLDETest dialog(document);
  dialog.Play();
  EXPECT_EQ(dialog.STD->Caption(), kGate);
  // Caption() gives the Windows-1251 bytes with CR LF, while text() is what Qt draws, in Unicode
  // with a plain line feed.
  EXPECT_EQ(dialog.STD->text(), QStringLiteral("Ворота закрыты.\nСтражник молчит.\n[G+2|9]"));
  EXPECT_EQ(AnswersOf(dialog), kGateAnswers);
}

// Each case clicks its answers in turn from the first page.
TEST_F(TestDialog, FollowsTheAnswersWithoutCarryingAnythingOut) {
  const std::string noAnswers = "||||";
  const std::string end(
      "Конец приключения: дальше игра идёт по сценарию кампании.\r\n[ответ: G+3]"_cp);
  struct Case {
    std::vector<int> answers;
    std::string text;
    std::string answerCaptions;
  };
  // From the yard, "*castle" and "#north" end the test with a message, "12" names no line, and an
  // empty go stays on the page but shows the code of the answer taken. After the end all labels
  // are blank, so the extra click in {3, 1} changes nothing.
  const Case cases[] = {
      {{1}, kYard, kYardAnswers},
      {{2}, kGate, kGateAnswers},  // a blank answer
      {{3}, end, noAnswers},
      {{3, 1}, end, noAnswers},
      {{1, 1}, std::string("Переход в модуль «castle»: тест окончен."_cp), noAnswers},
      {{1, 2}, std::string("Переход в модуль «north»: тест окончен."_cp), noAnswers},
      {{1, 3}, std::string("Строки 12 в модуле нет."_cp), noAnswers},
      {{1, 4}, std::string("Во дворе тихо.\r\n[ответ: G+1]"_cp), kYardAnswers},  // stays
      {{1, 5}, kYard, kYardAnswers},  // the guard's line is no answer
  };
  // Taken once for all cases: the table is shared, so a change made by an early case would show in
  // the later ones too.
  const std::vector<std::string> before = Contents(table);
  for (const Case& c : cases) {
    TfrmLDETest dialog(document);
    dialog.Play();
    dialog.show();
    std::string path;
    for (const int n : c.answers) {
      // Answers are numbered from 1 in the cases and from 0 in the list.
      Click(dialog.Answers()[n - 1]);
      path += std::to_string(n) + " ";
    }
    EXPECT_EQ(dialog.STD->Caption(), c.text) << path;
    EXPECT_EQ(AnswersOf(dialog), c.answerCaptions) << path;
    EXPECT_EQ(Contents(table), before) << path;
  }
}

TEST_F(TestDialog, StartsAgainFromTheFirstLineWhenShown) {
  TfrmLDETest dialog(document);
  dialog.Play();
  dialog.show();
  Click(dialog.P1);
  ASSERT_EQ(dialog.STD->Caption(), kYard);
  dialog.hide();
  dialog.show();
  EXPECT_EQ(dialog.STD->Caption(), kGate);
  EXPECT_EQ(AnswersOf(dialog), kGateAnswers);
  Click(dialog.P1);
  Click(dialog.P3);
  dialog.hide();
  dialog.show();
  Click(dialog.P1);
  EXPECT_EQ(dialog.STD->Caption(), kYard) << "line 5 again, from the first page";
}

TEST_F(TestDialog, DigitKeysOfTheMainRowAndTheKeypadChooseAnswers) {
  TfrmLDETest dialog(document);
  dialog.Play();
  dialog.show();
  Press(&dialog, Qt::Key_1);
  ASSERT_EQ(dialog.STD->Caption(), kYard);
  Press(&dialog, Qt::Key_6);
  // A keypad digit has the same key code as the main row's and differs only by this modifier.
  Press(&dialog, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(dialog.STD->Caption(), kYard) << "no sixth answer, and the fifth is blank";
  Press(&dialog, Qt::Key_4, Qt::KeypadModifier);
  EXPECT_EQ(dialog.STD->Caption(), "Во дворе тихо.\r\n[ответ: G+1]"_cp);
  Press(&dialog, Qt::Key_3);
  EXPECT_EQ(dialog.STD->Caption(), "Строки 12 в модуле нет."_cp);
}

}  // namespace
