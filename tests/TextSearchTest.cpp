// Finding and replacing in the modules' own letters.
#include "texts/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"

namespace {

struct FindCase {
  const char* name;
  std::string text;
  std::string pattern;
  // The first flag keeps case, the second asks for whole words; {} turns both off.
  text_search::Options options;
  std::vector<std::size_t> places;
};

TEST(TextSearch, FindsTheTextAsAskedFor) {
  // Places are byte offsets from 0. In this code page a letter is one byte, so the second word
  // starts at 8 letters + space + "и" + space = 11, and the third at 11 + 8 + comma + space = 21.
  const std::string guard = std::string("Стражник и СТРАЖНИК, стражника."_cp);
  const std::vector<FindCase> cases = {
      {"Cyrillic case folded", guard, std::string("стражник"_cp), {}, {0, 11, 21}},
      {"case kept", guard, std::string("стражник"_cp), {true, false}, {21}},
      {"whole words only", guard, std::string("стражник"_cp), {false, true}, {0, 11}},
      {"Ё folds to ё", std::string("ЁЖ и ёж"_cp), std::string("ёж"_cp), {}, {0, 5}},
      {"places do not overlap", "aaaa", "aa", {}, {0, 2}},
      {"a digit joins a word", "go 12 x12", "12", {false, true}, {3}},
      {"an empty pattern stands nowhere", "text", "", {}, {}},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(text_search::Find(c.text, c.pattern, c.options), c.places) << c.name;
  }
}

TEST(TextSearch, ReplacesEveryPlaceFound) {
  // Only the first "cat" is a whole word; the one in "catalog" runs on into a letter and stays.
  EXPECT_EQ(text_search::Replace("cat catalog", "cat", "dog", {false, true}), "dog catalog");
  // An empty replacement deletes the place, even where a capital was matched and there is no
  // letter to carry it over to.
  EXPECT_EQ(text_search::Replace("aXa", "x", "", {}), "aa");
}

// Found without regard to case, each place keeps its own: a capital first, or all capitals.
TEST(TextSearch, AReplacementTakesTheCaseOfThePlace) {
  struct Case {
    const char* name;
    std::string_view text, pattern, replacement;
    bool caseSensitive;
    std::string_view replaced;
  };
  // "Я" is both a capital first and all capitals; the first reading wins, giving "Мы" and not
  // "МЫ". Case is only ever raised, so a lower-case place leaves "ЗОЛОТОЙ" alone, and raising
  // skips a leading sign to reach the first letter.
  const Case cases[] = {
      {"a capital first", "Перевозчик прячет, перевозчик ждёт."_cp, "перевозчик"_cp, "лодочник"_cp,
       false, "Лодочник прячет, лодочник ждёт."_cp},
      {"all capitals", "ПЕРЕВОЗЧИК!"_cp, "перевозчик"_cp, "лодочник"_cp, false, "ЛОДОЧНИК!"_cp},
      {"a one-letter place is a first letter", "Я и я"_cp, "я"_cp, "мы"_cp, false, "Мы и мы"_cp},
      {"the replacement's own capitals stay", "старый Ключ"_cp, "ключ"_cp, "ЗОЛОТОЙ ключ"_cp, false,
       "старый ЗОЛОТОЙ ключ"_cp},
      {"a replacement led by a sign", "Стражник"_cp, "стражник"_cp, "«часовой»"_cp, false,
       "«Часовой»"_cp},
      {"with the case, as written", "Стражник"_cp, "Стражник"_cp, "часовой"_cp, true, "часовой"_cp},
      {"Ё has its capital", "Ёж"_cp, "ёж"_cp, "ёрш"_cp, false, "Ёрш"_cp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_search::Replace(c.text, c.pattern, c.replacement, {c.caseSensitive, false}),
              c.replaced)
        << c.name;
  }
}

TEST(TextSearch, ShowsTheTextAroundAPlace) {
  // The arguments after the text are the place's offset, its length and the width to show. A line
  // mark "|" comes out as a space, and a text that fits gets no dots.
  EXPECT_EQ(text_search::Around("one|two", 4, 3, 60), "one two");
  // The width counts the place itself but not the dots: 5 leaves two characters on each side of
  // "a".
  EXPECT_EQ(text_search::Around("0123456789abcdefghij", 10, 1, 5), "...89abc...");
}

}  // namespace
