// The fit line under a text in the line editor and the text editor, and the test dialog's mark on
// a text the game's window cuts: all measured by the checks' layout in the game's fonts.
#include "editor/FitLine.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <memory>
#include <string>

#include "check/Layout.h"
#include "editor/ModuleDocument.h"
#include "editor/untLDEFix.h"
#include "editor/untLDEMain.h"
#include "editor/untLDETest.h"
#include "editor/untWide.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/Profile.h"
#include "tests/ModalDialog.h"
#include "tests/RecordingServices.h"

namespace {

// Lines short lines, one per bar-separated part.
std::string Lines(int lines) {
  // The first line is in place before the loop starts, so even Lines(0) gives one line; Lines(3)
  // gives three words joined by two bars.
  std::string text("Тишина."_cp);
  for (int line = 1; line < lines; ++line) text += "|" + std::string("Тишина."_cp);
  return text;
}

// Labels hold Unicode, and toStdString gives UTF-8, the form in which the expected literals are
// compared here.
std::string Unicode(const QString& text) {
  return text.toStdString();
}

// Verdicts come as cp1251 bytes, while the expected texts here are UTF-8 literals, so a verdict
// has to be converted before the two can compare equal.
std::string Utf8(const std::string& cp1251Text) {
  return cp1251::ToUnicode(cp1251Text).toStdString();
}

class FitLine : public ::testing::Test {
 protected:
  check::Layout layout;
  // Members are built in the order they are declared, so layout has to stay above this line, which
  // already measures with it. The page's height is taken from an empty text instead of being
  // written as a number, and the tests below are phrased relative to it.
  const int pageLines = layout.StoryFill("").pageLines;
};

TEST_F(FitLine, CountsInRussian) {
  // Russian takes its form from the last digits: 1 and 21 take the first, 2, 4 and 22 the second,
  // 5 and 0 the third. The teens break the pattern, so 11, 12, 14 and 111 take the third form
  // although they end in 1, 2 or 4.
  const struct {
    int count;
    const char* said;
  } cases[] = {{1, "1 строка"},   {2, "2 строки"},    {4, "4 строки"},  {5, "5 строк"},
               {11, "11 строк"},  {12, "12 строк"},   {14, "14 строк"}, {21, "21 строка"},
               {22, "22 строки"}, {111, "111 строк"}, {0, "0 строк"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(fit_line::Counted(c.count, "строка"_cp, "строки"_cp, "строк"_cp)), c.said);
  }
}

TEST_F(FitLine, SaysHowMuchOfThePageATextTakes) {
  ASSERT_GT(pageLines, 5);
  const std::string page = std::to_string(pageLines);
  // The cases stand on both sides of the limit: a text of exactly pageLines lines still fits, and
  // one more line is the first that does not. Overflows of 1 and 3 also need different word forms.
  const struct {
    std::string text;
    std::string said;
    bool fits;
  } cases[] = {
      {Lines(1), "Помещается: 1 строка из " + page, true},
      {Lines(pageLines),
       "Помещается: " + fit_line::Counted(pageLines, "строка", "строки", "строк") + " из " + page,
       true},
      {Lines(pageLines + 1), "Не помещается: на 1 строку больше страницы", false},
      {Lines(pageLines + 3), "Не помещается: на 3 строки больше страницы", false},
  };
  for (const auto& c : cases) {
    const fit_line::Verdict verdict = fit_line::OfPage(layout, c.text);
    EXPECT_EQ(Utf8(verdict.text), c.said);
    EXPECT_EQ(verdict.fits, c.fits) << c.said;
  }
}

// The game reads the first 2047 characters of a text, and the checks measure those: so does the
// line under the text, where a longer one would be said to need more lines than the page loses.
TEST_F(FitLine, MeasuresOfALongTextWhatTheGameReads) {
  // Each word is 7 characters and 399 bars join them, so the text has 400 * 7 + 399 = 3199
  // characters, well over the limit that the next line makes sure is passed.
  const std::string text = Lines(400);
  ASSERT_GT(text.size(), profile::kMaxValueLength);
  EXPECT_EQ(Utf8(fit_line::OfPage(layout, text).text),
            Utf8(fit_line::OfPage(layout, text.substr(0, profile::kMaxValueLength)).text));
}

TEST_F(FitLine, SaysByHowMuchAnAnswerIsWiderThanItsPanel) {
  // Answer gives 0 pixels while the caption fits, so the loop stops at the first word that goes
  // over the edge. The number "1. " is part of the measured caption, because it takes width on the
  // panel as well.
  std::string wide;
  while (layout.Answer("1. " + wide).pixels == 0) wide += "Слово "_cp;
  const int over = layout.Answer("1. " + wide).pixels;
  // The answer is passed without its number. Agreeing with the width measured above for "1. " plus
  // the text shows that OfAnswer counts the number in by itself.
  const fit_line::Verdict tooWide = fit_line::OfAnswer(layout, 1, wide);
  EXPECT_FALSE(tooWide.fits);
  EXPECT_EQ(Utf8(tooWide.text), "Ответ шире панели на " + std::to_string(over) + " пикс.");
  const fit_line::Verdict fits = fit_line::OfAnswer(layout, 2, std::string("Войти"_cp));
  EXPECT_TRUE(fits.fits);
  // A result of 0 from rfind with position 0 means that the text starts with these words. The
  // pixel count after them depends on the font, so it is left out of the comparison.
  EXPECT_EQ(Utf8(fits.text).rfind("Помещается: ответ занимает ", 0), 0u) << Utf8(fits.text);
}

class FitLineInTheEditor : public FitLine {
 protected:
  // Row 0 is a two-line speech of the other side and row 1 an answer of the hero, so that the
  // tests can open one of each. Rows count from 0, while the Line cells count from 1.
  FitLineInTheEditor() {
    window = std::make_unique<TfrmLDEMain>(document);
    Table().SetRowCount(3);
    Table().SetCell(ModuleTable::kLine, 0, "1");
    Table().SetCell(ModuleTable::kFace, 0, "NPC");
    Table().SetCell(ModuleTable::kText, 0, Lines(2));
    Table().SetCell(ModuleTable::kLine, 1, "2");
    Table().SetCell(ModuleTable::kFace, 1, std::string("Герой"_cp));
    Table().SetCell(ModuleTable::kText, 1, std::string("Войти"_cp));
  }
  ModuleTable& Table() const { return window->SG->Table(); }
  // EditLine opens the dialog and the callback works in it while it is open. The callbacks below
  // end with a click on BitBtn4.
  void Edit(std::int32_t row, const std::function<void(TfrmLDEFix&)>& answer) const {
    Answered<TfrmLDEFix>([this, row] { window->EditLine(row); }, answer);
  }

  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  // Declared last, so the window is destroyed before the document and the table that it was built
  // on.
  std::unique_ptr<TfrmLDEMain> window;
};

TEST_F(FitLineInTheEditor, FollowsTheTextAndTheSpeakerAsTheAuthorTypes) {
  const std::string page = std::to_string(pageLines);
  Edit(0, [&](TfrmLDEFix& dialog) {
    EXPECT_EQ(Unicode(dialog.FitLabel->text()), "Помещается: 2 строки из " + page);
    // Setting the text is all that happens between the two checks, so the label has to follow the
    // edit by itself.
    dialog.Edit1->setText(cp1251::ToUnicode(Lines(pageLines + 3)));
    EXPECT_EQ(Unicode(dialog.FitLabel->text()), "Не помещается: на 3 строки больше страницы");
    // The text stays the same and only the speaker changes: what was measured against the page in
    // lines is now measured against an answer's panel in pixels.
    dialog.RadioGroup1->Button(0)->click();
    EXPECT_EQ(Unicode(dialog.FitLabel->text()).rfind("Ответ шире панели на ", 0), 0u)
        << "the hero's line is an answer, on its one-line panel";
    dialog.BitBtn4->click();
  });
  Edit(1, [&](TfrmLDEFix& dialog) {
    EXPECT_EQ(Unicode(dialog.FitLabel->text()).rfind("Помещается: ответ занимает ", 0), 0u);
    // The text editor is opened from inside the line editor's callback, so both dialogs are open
    // at once and their labels can be compared.
    Answered<TfrmWide>(
        [&] { dialog.BitBtn2->click(); },
        [&](TfrmWide& wide) {
          EXPECT_EQ(Unicode(wide.FitLabel->text()), Unicode(dialog.FitLabel->text()));
          // The speaker is switched in the outer dialog while the inner one is open. The inner
          // label then counts lines of the page again, so it takes the speaker from there.
          dialog.RadioGroup1->SetItemIndex(1);
          wide.RE->setPlainText(QStringLiteral("Раз\nдва\nтри"));
          EXPECT_EQ(Unicode(wide.FitLabel->text()), "Помещается: 3 строки из " + page)
              << "each line break of the text editor is a line of the page";
          wide.BitBtn4->click();
        });
    dialog.BitBtn4->click();
  });
}

// What the player reads of a text the game's window cuts, then the mark, and a tool tip that
// says how much is cut; a text that fits is shown whole, with no tool tip.
TEST_F(FitLineInTheEditor, TheTestDialogMarksATextThatDoesNotFit) {
  Table().SetCell(ModuleTable::kText, 0, Lines(pageLines + 3));
  TfrmLDETest test(document);
  test.Play();
  const std::string shown = Unicode(test.STD->text());
  // The mark is a space and an ellipsis, four bytes in UTF-8, so its length is taken from the
  // string and not counted as two characters.
  EXPECT_EQ(shown.substr(shown.size() - std::string(" …").size()), " …");
  EXPECT_EQ(shown.find('|'), std::string::npos);
  EXPECT_EQ(Unicode(test.STD->toolTip()), "Не помещается: на 3 строки больше страницы");
  EXPECT_EQ(Unicode(test.P1->text()), "1. Войти");
  EXPECT_TRUE(test.P1->toolTip().isEmpty());

  Table().SetCell(ModuleTable::kText, 0, Lines(pageLines));
  test.Play();
  // A full page of pageLines lines has one line break fewer than lines, so this count shows that
  // no line was dropped at the exact limit.
  EXPECT_EQ(test.STD->text().count(QLatin1Char('\n')), pageLines - 1) << "shown whole";
  EXPECT_FALSE(test.STD->text().contains(QStringLiteral("…")));
  EXPECT_TRUE(test.STD->toolTip().isEmpty());
}

}  // namespace
