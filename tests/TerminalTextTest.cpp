// The terminal game's text: lines wrapped to the terminal, colours only on the markers, and the
// backpack by its items' names.
#include <gtest/gtest.h>

#include "platform/Cp1251.h"
#include "tools/drive/ScreenText.h"

namespace {

// Continued lines are indented by the width of "2. ", three columns, and the indent counts towards
// the limit. The first line stops at 17 because the next word would make it 23. The third is
// exactly 20 long, so the limit itself is allowed.
TEST(TerminalText, WrapsAtSpacesUnderTheAnswersText) {
  const QString answer = QStringLiteral("2. Пойти по тропе через лес к старой мельнице у реки");
  const QStringList lines = WrapLine(answer, 20);
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral("2. Пойти по тропе"), QStringLiteral("   через лес к"),
                         QStringLiteral("   старой мельнице у"), QStringLiteral("   реки")}));
  for (const QString& line : lines) EXPECT_LE(line.size(), 20) << line.toStdString();
  EXPECT_EQ(WrapLine(answer, 80), QStringList{answer}) << "a line that fits stays as it is";
}

// The 14 letters are cut into 6, 6 and 2, and the next word still joins the last piece: "мн оп" is
// 5 long. With no number in front there is no indent. The menu marker takes four columns, so its
// continuation starts at the fifth.
TEST(TerminalText, CutsAWordLongerThanTheLineAndKeepsTheMenuMarker) {
  EXPECT_EQ(
      WrapLine(QStringLiteral("Абвгдежзийклмн оп"), 6),
      (QStringList{QStringLiteral("Абвгде"), QStringLiteral("жзийкл"), QStringLiteral("мн оп")}));
  EXPECT_EQ(WrapLine(QStringLiteral("  > Новая игра начинается"), 16),
            (QStringList{QStringLiteral("  > Новая игра"), QStringLiteral("    начинается")}));
}

// Without colour the text comes back unchanged. With it, an answer's colour ends right after "1.",
// while a highlighted entry is coloured as a whole line, its indent included.
TEST(TerminalText, ColoursTheHighlightedEntryAndTheNumbersOnly) {
  const QString text = QStringLiteral("Развилка.\n\n1. Налево.\n  > Новая игра");
  EXPECT_EQ(LayOut(text, 80, false), text);
  EXPECT_EQ(
      LayOut(text, 80, true),
      QStringLiteral("Развилка.\n\n\x1b[1;33m1.\x1b[0m Налево.\n\x1b[1;7m  > Новая игра\x1b[0m"));
}

// Rubies arrive in two lots, 1 and 2, and make a single line of 3. Names are stored as
// Windows-1251 bytes, hence the conversion.
TEST(TerminalText, NamesTheBackpacksItemsInTheGridsOrder) {
  Inventory items;
  EXPECT_EQ(BackpackLines(items), QStringLiteral("Рюкзак: пусто"));
  items.Catalogue[kGoldItem].ID = kGoldItem;
  items.Catalogue[kGoldItem].Name = cp1251::FromUnicode(QStringLiteral("Золото"));
  items.Catalogue[kRubyItem].ID = kRubyItem;
  items.Catalogue[kRubyItem].Name = cp1251::FromUnicode(QStringLiteral("Рубины"));
  items.AddRubies(1);
  items.AddGold(4);
  items.AddRubies(2);
  EXPECT_EQ(BackpackLines(items), QStringLiteral("Рубины: 3\nЗолото: 4"));
}

// A page of ten lines of text and two answers, in a terminal of ten rows.
QString TallPage() {
  // With the blank lines and the note this makes 15 lines, more than the ten rows even before a
  // rule is added.
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << QStringLiteral("Строка %1 текста.").arg(i);
  lines << QString() << QStringLiteral("1. Налево.") << QStringLiteral("2. Направо.") << QString()
        << QStringLiteral("~ Золото +5");
  return lines.join(QLatin1Char('\n'));
}

TEST(TerminalText, EachScreenFollowsTheLastBelowARuleWithNothingLeftOut) {
  for (const bool raw : {false, true}) {
    // The terminal is 60 columns by 10 rows, and the last flag, which asks for redrawing in place,
    // is off.
    const std::string drawn = DrawnScreen(TallPage(), {}, {60, 10, raw, false, false});
    const QString text = QString::fromStdString(drawn);
    EXPECT_TRUE(text.startsWith(kScreenRule)) << raw;
    EXPECT_FALSE(text.contains(QStringLiteral("\x1b["))) << "no clearing, no colour";
    const auto first = text.indexOf(QStringLiteral("Строка 1 текста."));
    const auto last = text.indexOf(QStringLiteral("Строка 10 текста."));
    const auto answer = text.indexOf(QStringLiteral("1. Налево."));
    // indexOf gives -1 for a missing text, so the chain fails for a lost line as well as for a
    // wrong order.
    EXPECT_TRUE(first > 0 && first < last && last < answer)
        << "the text, whole, before the answers";
    EXPECT_TRUE(text.contains(QStringLiteral("~ Золото +5")));
    EXPECT_EQ(text.contains(QStringLiteral("\r\n")), raw) << "a raw terminal ends lines in CR LF";
  }
}

TEST(TerminalText, RedrawClearsTheTerminalOnlyForAScreenThatFitsIt) {
  const QString shortPage = QStringLiteral("Развилка.\n\n1. Налево.");
  const std::string inPlace = DrawnScreen(shortPage, {}, {60, 10, true, false, true});
  // Searching backwards from position 0 tests whether the string begins with the sequence: clear
  // the display, then move the cursor home.
  EXPECT_EQ(inPlace.rfind("\x1b[2J\x1b[H", 0), 0u);
  const std::string tall = DrawnScreen(TallPage(), {}, {60, 10, true, false, true});
  // The settings are the same as above. Only the page's height makes it fall back to the rule.
  EXPECT_EQ(QString::fromStdString(tall).indexOf(kScreenRule), 0)
      << "a screen taller than the terminal would lose its first lines";
  EXPECT_NE(tall.find("Строка 1 текста."), std::string::npos);
  // With 0 rows there is no height to fit into, so the rule is used although redrawing is asked
  // for. The message comes last, after a blank line.
  const std::string said =
      DrawnScreen(shortPage, QStringLiteral("! Нет файла"), {60, 0, false, false, true});
  EXPECT_EQ(
      said,
      (kScreenRule + QStringLiteral("\nРазвилка.\n\n1. Налево.\n\n! Нет файла\n")).toStdString())
      << "keys from a file are drawn one screen after another, the boxes under";
}

}  // namespace
