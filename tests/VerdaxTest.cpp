/*
 * Checks the game's helpers for texts, numbers, chance and files. The text and number tests are
 * pure tables, while the random ones steer a generator shared by the whole process and therefore
 * run in a fixture that resets it. The file test works in a temporary folder of its own.
 */
#include "texts/verdax.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "tests/TestFolder.h"

namespace {

TEST(VerdaxChars, LeftAndRightCharsClipToTheText) {
  struct Case {
    const char* text;
    std::int32_t n;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"abcdef", 2, "ab", "ef"}, {"abc", 3, "abc", "abc"}, {"abc", 10, "abc", "abc"},
      {"abc", 0, "", ""},        {"abc", -4, "", ""},      {"", 2, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftChars(c.text, c.n), c.left) << c.text << " " << c.n;
    EXPECT_EQ(RightChars(c.text, c.n), c.right) << c.text << " " << c.n;
  }
}

TEST(VerdaxSeparators, LeftOfAndRightOfSplitAtTheFirstSeparator) {
  struct Case {
    const char* text;
    const char* left;
    const char* right;
  };
  // Text without a separator goes wholly to the right: "no bar" gives "" and "no bar". BeforePipe
  // and AfterPipe differ here, as both give "" then.
  const Case cases[] = {
      {"forest|2|village", "forest", "2|village"},
      {"no bar", "", "no bar"},
      {"|x", "", "x"},
      {"x|", "x", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftOf(c.text, "|"), c.left) << c.text;
    EXPECT_EQ(RightOf(c.text, "|"), c.right) << c.text;
  }
}

// A true answer does not promise a number, since the empty text passes. Signs and blanks fail,
// although TextToInt accepts them in front.
TEST(VerdaxDigits, IsAllDigitsIsTrueForTheEmptyText) {
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_TRUE(IsAllDigits("007"));
  EXPECT_FALSE(IsAllDigits("-1"));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_FALSE(IsAllDigits(" 1"));
}

TEST(VerdaxNumbers, TextToIntReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Reading stops at the first character that does not fit, and no digits give 0. "$", "0x" and
  // "X" start a hexadecimal number, so "$1F" is 16 + 15 = 31. Leading spaces are skipped but a tab
  // is not. Eleven nines stop after nine of them, because a tenth would pass INT32_MAX.
  const Case cases[] = {
      {"", 0},
      {"42", 42},
      {"-42", -42},
      {"+7", 7},
      {"   15", 15},
      {"12a", 12},
      {"-5x", 5},
      {"abc", 0},
      {"$1F", 31},
      {"0x10", 16},
      {"X10", 16},
      {"0x", 0},
      {"-0x10", -16},
      {"12 ", 12},
      {"\t1", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"99999999999", 999999999},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(VerdaxNumbers, IntToTextWritesPlainDecimals) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-17), "-17");
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
}

TEST(VerdaxTexts, PipesBecomeLineBreaks) {
  EXPECT_EQ(PipesToLineBreaks("a|b||c"), "a\r\nb\r\n\r\nc");
  EXPECT_EQ(PipesToLineBreaks("none"), "none");
}

TEST(VerdaxTexts, TrimDropsControlCharactersAndBlanksOnly) {
  // Byte A0 is the no-break space in this code page; it lies above the plain blank, so Trim must
  // keep it.
  const std::string noBreakSpace = "\xA0";
  struct Case {
    std::string text;
    std::string trimmed;
  };
  // The length 8 is given because the sample starts with a zero byte, at which a plain C string
  // would end.
  const Case cases[] = {
      {"  a b  ", "a b"},
      {std::string("\0\t\r\n x \x1F", 8), "x"},
      {" \t ", ""},
      {noBreakSpace + "x" + noBreakSpace, noBreakSpace + "x" + noBreakSpace},
      {std::string(" "_cp) + std::string("Герой"_cp) + "\r\n", std::string("Герой"_cp)},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.text), c.trimmed);
}

// Forced draws and fixed seeds outlive the test that sets them. The reset runs even after a failed
// ASSERT, so later tests do not inherit them.
class VerdaxRandom : public ::testing::Test {
 protected:
  void TearDown() override { randomness::Reset(); }
};

TEST_F(VerdaxRandom, RandomBetweenStaysWithinItsBounds) {
  std::set<std::int32_t> seen;
  for (int i = 0; i < 400; ++i) {
    const std::int32_t value = RandomBetween(2, 4);
    ASSERT_GE(value, 2);
    ASSERT_LE(value, 4);
    seen.insert(value);
  }
  // With 400 even draws from three values, the chance of missing one is negligible, so a smaller
  // set points to a bound that is never reached.
  EXPECT_EQ(seen.size(), 3u) << "every value of the range is drawn";
  EXPECT_EQ(RandomBetween(5, 5), 5);
  EXPECT_EQ(RandomBetween(5, 4), 5) << "Hi one below Lo gives Lo";
  // Bounds further out of order are taken as swapped, so 9 and 2 draw from 2 to 9.
  const std::int32_t swapped = RandomBetween(9, 2);
  EXPECT_TRUE(swapped >= 2 && swapped <= 9) << swapped;
  // This range holds 2^32 values, a count that does not fit in 32 bits.
  const std::int32_t wide = RandomBetween(INT32_MIN, INT32_MAX);
  EXPECT_TRUE(wide >= INT32_MIN && wide <= INT32_MAX);
}

TEST_F(VerdaxRandom, RandomBetweenTakesForcedDrawsWithinItsRange) {
  randomness::ForceDraws({5, 30, 1});
  EXPECT_EQ(RandomBetween(1, 20), 5);
  EXPECT_EQ(RandomBetween(1, 20), 1) << "30 lies outside 1..20 and is skipped";
}

TEST_F(VerdaxRandom, FixedSeedsRepeatTheDraws) {
  // The seeds are fixed inside the lambda, so each call starts from the same state and must give
  // the same ten values.
  const auto draws = [] {
    randomness::FixSeeds(7);
    std::vector<std::int32_t> values;
    for (int i = 0; i < 10; ++i) values.push_back(RandomBetween(1, 1000));
    return values;
  };
  EXPECT_EQ(draws(), draws());
}

TEST(VerdaxFiles, IsReadableFileOpensAndClosesAgain) {
  TestFolder folder;
  folder.Write("present.txt", "x");
  EXPECT_TRUE(IsReadableFile(folder.path() / "present.txt"));
  EXPECT_FALSE(IsReadableFile(folder.path() / "absent.txt"));
  // A folder exists but is no readable file, so a mere test for existence would not do.
  EXPECT_FALSE(IsReadableFile(folder.path()));
}

}  // namespace
