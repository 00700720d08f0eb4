// The terminal game's text: lines wrapped to the terminal, colours only on the markers, and the
// backpack by its items' names.
#include <gtest/gtest.h>

#include "platform/Cp1251.h"
#include "tools/drive/ScreenText.h"

namespace {

TEST(TerminalText, WrapsAtSpacesUnderTheAnswersText) {
  const QString answer = QStringLiteral("2. Пойти по тропе через лес к старой мельнице у реки");
  const QStringList lines = WrapLine(answer, 20);
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral("2. Пойти по тропе"), QStringLiteral("   через лес к"),
                         QStringLiteral("   старой мельнице у"), QStringLiteral("   реки")}));
  for (const QString& line : lines) EXPECT_LE(line.size(), 20) << line.toStdString();
  EXPECT_EQ(WrapLine(answer, 80), QStringList{answer}) << "a line that fits stays as it is";
}

TEST(TerminalText, CutsAWordLongerThanTheLineAndKeepsTheMenuMarker) {
  EXPECT_EQ(
      WrapLine(QStringLiteral("Абвгдежзийклмн оп"), 6),
      (QStringList{QStringLiteral("Абвгде"), QStringLiteral("жзийкл"), QStringLiteral("мн оп")}));
  EXPECT_EQ(WrapLine(QStringLiteral("  > Новая игра начинается"), 16),
            (QStringList{QStringLiteral("  > Новая игра"), QStringLiteral("    начинается")}));
}

TEST(TerminalText, ColoursTheHighlightedEntryAndTheNumbersOnly) {
  const QString text = QStringLiteral("Развилка.\n\n1. Налево.\n  > Новая игра");
  EXPECT_EQ(LayOut(text, 80, false), text);
  EXPECT_EQ(
      LayOut(text, 80, true),
      QStringLiteral("Развилка.\n\n\x1b[1;33m1.\x1b[0m Налево.\n\x1b[1;7m  > Новая игра\x1b[0m"));
}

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

}  // namespace
