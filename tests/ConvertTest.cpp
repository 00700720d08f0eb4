/*
 * Checks the conversions from text to integers and booleans. For each text of a table, one
 * parameterised test compares the prefix that ReadNumberPrefix reads with the expected one, then
 * checks that TryStrToInt and StrToInt agree: both give the value, or the first gives nothing and
 * the second raises an error that quotes the text.
 */
#include "platform/Convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ErrorText.h"

namespace {

struct PrefixCase {
  std::string text;
  bool negative;
  // Kept without its sign in 64 bits, because the magnitude of INT32_MIN, 2147483648, does not fit
  // a signed 32-bit integer.
  std::int64_t magnitude;
  // Counts neither the sign nor the base mark: 0x1f has 2.
  std::size_t digits;
  bool reachedEnd;
  // Empty when there are no digits, as in 0X, or when reading stopped early, as in 12a.
  std::optional<std::int32_t> value;  // of TryStrToInt
};

// GoogleTest finds this printer by the type of its argument, so it must stay in the namespace of
// PrefixCase.
void PrintTo(const PrefixCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class ConvertNumber : public testing::TestWithParam<PrefixCase> {};

TEST_P(ConvertNumber, PrefixAndWholeText) {
  const PrefixCase& c = GetParam();
  const convert::NumberPrefix prefix = convert::ReadNumberPrefix(c.text);
  EXPECT_EQ(prefix.negative, c.negative);
  EXPECT_EQ(prefix.magnitude, c.magnitude);
  EXPECT_EQ(prefix.digits, c.digits);
  EXPECT_EQ(prefix.reachedEnd, c.reachedEnd);
  EXPECT_EQ(convert::TryStrToInt(c.text), c.value);
  if (c.value) {
    EXPECT_EQ(convert::StrToInt(c.text), *c.value);
  } else {
    EXPECT_EQ(ErrorOf([&] { convert::StrToInt(c.text); }),
              "'" + c.text + "' is not a valid integer value");
  }
}

// The limit depends on the sign: -2147483648 keeps all ten digits, while the same number without
// the minus stops at 214748364 after nine.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertNumber,
    testing::Values(PrefixCase{"12", false, 12, 2, true, 12},
                    PrefixCase{"-12", true, 12, 2, true, -12},
                    PrefixCase{"+7", false, 7, 1, true, 7}, PrefixCase{" 5", false, 5, 1, true, 5},
                    PrefixCase{"$1F", false, 31, 2, true, 31},
                    PrefixCase{"0x1f", false, 31, 2, true, 31},
                    PrefixCase{"x10", false, 16, 2, true, 16},
                    PrefixCase{"0X", false, 0, 0, true, std::nullopt},
                    PrefixCase{"12a", false, 12, 2, false, std::nullopt},
                    // Reading stops before the digit that would leave 32 bits.
                    PrefixCase{"99999999999", false, 999999999, 9, false, std::nullopt},
                    PrefixCase{"2147483647", false, 2147483647, 10, true, 2147483647},
                    PrefixCase{"-2147483648", true, 2147483648LL, 10, true, INT32_MIN},
                    PrefixCase{"2147483648", false, 214748364, 9, false, std::nullopt},
                    PrefixCase{"", false, 0, 0, true, std::nullopt},
                    PrefixCase{"-", true, 0, 0, true, std::nullopt}));

TEST(ConvertBool, NumbersAndWords) {
  struct Case {
    std::string text;
    bool expected;
  };
  // Numbers go by their value, so 2 and -1 are true and $0 is false; words match in any case.
  const std::vector<Case> cases = {
      {"0", false},   {"1", true},      {"2", true},      {"-1", true},
      {"$0", false},  {"True", true},   {"true", true},   {"TRUE", true},
      {"tRuE", true}, {"False", false}, {"FALSE", false}, {"false", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert::StrToBool(c.text), c.expected) << c.text;
  }
}

TEST(ConvertBool, OtherTextsRaise) {
  // The loop variable is a std::string, not a pointer, so that the expected message can be joined
  // with +.
  for (const std::string text : {"yes", "", "1x", "Tru", "Truee"}) {
    EXPECT_EQ(ErrorOf([&] { convert::StrToBool(text); }),
              "'" + text + "' is not a valid boolean value");
  }
}

}  // namespace
