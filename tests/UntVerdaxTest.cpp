/*
 * Checks the text helpers reached through the editor's unit, mostly with tables of edge cases.
 * Positions count from 1 and ranges include both ends. A position or mark that can't be met yields
 * an empty or clipped text, not an error.
 */
#include "editor/untVerdax.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Cp1251.h"

namespace {

// The editor reaches the game's helpers through its own unit; they are tested with the game's.
TEST(UntVerdax, OffersTheGameHelpers) {
  EXPECT_EQ(IntToText(-12), "-12");
  EXPECT_EQ(LeftChars("abc", 2), "ab");
  EXPECT_EQ(RightChars("abc", 2), "bc");
}

TEST(UntVerdax, CopyRangeClipsBothEndsToTheText) {
  struct Case {
    const char* text;
    std::int32_t from;
    std::int32_t to;
    const char* copy;
  };
  // Clipping comes before the length is taken: 5 to 99 becomes 5 to 6, "ef". The INT32 rows matter
  // because to - from + 1 on the raw ends would overflow 32 bits.
  const Case cases[] = {
      {"abcdef", 2, 4, "bcd"},
      {"abcdef", 1, 6, "abcdef"},
      {"abcdef", 4, 4, "d"},
      {"abcdef", 5, 4, ""},
      {"abcdef", 0, 2, "ab"},
      {"abcdef", -3, 1, "a"},
      {"abcdef", 5, 99, "ef"},
      {"abcdef", 7, 9, ""},
      {"abcdef", INT32_MIN, INT32_MAX, "abcdef"},
      {"abcdef", INT32_MAX, INT32_MAX, ""},
      {"abcdef", INT32_MIN, INT32_MIN, ""},
      {"", 1, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyRange(c.text, c.from, c.to), c.copy) << c.text << " " << c.from << " " << c.to;
  }
  // In UTF-8 the same range would cut through letters.
  EXPECT_EQ(CopyRange("Герой"_cp, 2, 3), "ер"_cp) << "one byte a character";
}

TEST(UntVerdax, CharAtIsTheCharacterAtAPositionFromOne) {
  struct Case {
    std::int32_t i;
    const char* character;
  };
  const Case cases[] = {{1, "a"}, {3, "c"}, {4, ""}, {0, ""}, {-1, ""}, {INT32_MAX, ""}};
  for (const Case& c : cases) EXPECT_EQ(CharAt("abc", c.i), c.character) << c.i;
}

TEST(UntVerdax, BetweenKeepsBothMarksAndFindsEachFromTheStart) {
  struct Case {
    const char* text;
    const char* startMark;
    const char* endMark;
    const char* between;
  };
  // "*" as a mark is not searched for but stands for the text's first or last character, so
  // "a*b*c" comes back whole. In "x" both fall on one position, which gives nothing, just as "x(y"
  // does. An empty mark counts as not found.
  const Case cases[] = {
      {"ab(cd)ef", "(", ")", "(cd)"},
      {"ab(cd)ef", "*", ")", "ab(cd)"},
      {"ab(cd)ef", "(", "*", "(cd)ef"},
      {"ab(cd)ef", "*", "*", "ab(cd)ef"},
      {"a)b(c)", "(", ")", ""},  // the end mark is found before the start
      {"x(y", "(", "(", ""},     // start and end at one position
      {"a*b*c", "*", "*", "a*b*c"},
      {"ab)", "(", ")", ""},
      {"a(b", "(", ")", ""},
      {"a(b)", "", ")", ""},
      {"", "*", "*", ""},
      {"x", "*", "*", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Between(c.text, c.startMark, c.endMark), c.between)
        << c.text << " " << c.startMark << " " << c.endMark;
  }
}

}  // namespace
