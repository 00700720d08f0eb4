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
  // The first flag keeps case and the second asks for whole words; with neither set, case is
  // folded and a match may lie inside a word.
  text_search::Options options;
  std::vector<std::size_t> places;
};

TEST(TextSearch, FindsTheTextAsAskedFor) {
  const std::string guard = std::string("Стражник и СТРАЖНИК, стражника."_cp);
  // Places are byte offsets from 0, one byte a letter. The first text has the word at 0, 11 and
  // 21, but at 21 a further letter follows, so whole words leave 0 and 11.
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
  EXPECT_EQ(
      text_search::Replace("Стражник спит, стражник храпит."_cp, "стражник"_cp, "часовой"_cp, {}),
      std::string("часовой спит, часовой храпит."_cp));
  EXPECT_EQ(text_search::Replace("cat catalog", "cat", "dog", {false, true}), "dog catalog");
}

TEST(TextSearch, ShowsTheTextAroundAPlace) {
  EXPECT_EQ(text_search::Around("one|two", 4, 3, 60), "one two");
  // The width counts the place itself: 5 around the one character at 10 takes offsets 8 to 12, and
  // the dots are added on top.
  EXPECT_EQ(text_search::Around("0123456789abcdefghij", 10, 1, 5), "...89abc...");
}

}  // namespace
