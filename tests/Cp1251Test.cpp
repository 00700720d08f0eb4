/*
 * Checks the code page 1251 conversions: the byte table against iconv and by a round trip, whole
 * texts in both directions, the _cp literal at compile time, and case folding. Many tests walk
 * through all 256 byte values and name a failing one in hex. Literals with _cp hold one byte per
 * letter, while plain ones hold UTF-8, so the two kinds cannot be swapped.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QList>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Built from a count and a character, so byte 0 gives a string of length one and not an empty one.
std::string Byte(unsigned byte) {
  return std::string(1, static_cast<char>(byte));
}

// The code point glibc gives for a byte, or -1 when it rejects the byte.
char32_t SystemCodePoint(iconv_t converter, unsigned byte) {
  char in = static_cast<char>(byte);
  char out[8];
  char* inPointer = &in;
  char* outPointer = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  if (::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
      static_cast<std::size_t>(-1)) {
    // Cast to char32_t, -1 becomes 0xFFFFFFFF, far above the last code point, so it equals no
    // converted character.
    return static_cast<char32_t>(-1);
  }
  // iconv lowers outLeft by what it writes, so the difference is the length of the UTF-8 text: for
  // a Cyrillic letter 8 - 6 = 2 bytes.
  const auto decoded =
      QString::fromUtf8(out, static_cast<qsizetype>(sizeof out - outLeft)).toUcs4();
  return decoded.size() == 1 ? static_cast<char32_t>(decoded.front()) : static_cast<char32_t>(-1);
}

TEST(Cp1251Table, AgreesWithIconv) {
  const iconv_t converter = ::iconv_open("UTF-8", "CP1251");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (byte == 0x98) continue;  // unassigned in the code page; iconv rejects it
    const QString ours = cp1251::ToUnicode(Byte(byte));
    // Guards front() below, which needs a string that is not empty.
    ASSERT_EQ(ours.size(), 1) << Hex(byte);
    EXPECT_EQ(static_cast<char32_t>(ours.front().unicode()), SystemCodePoint(converter, byte))
        << Hex(byte);
  }
  ::iconv_close(converter);
}

TEST(Cp1251Table, EveryByteSurvivesRoundTrip) {
  std::string all;
  for (unsigned byte = 0; byte < 256; ++byte) {
    const std::string one = Byte(byte);
    // Includes 0x98, which the test above skips: it becomes U+0098 and must come back as the same
    // byte.
    EXPECT_EQ(cp1251::FromUnicode(cp1251::ToUnicode(one)), one) << Hex(byte);
    all += one;
  }
  EXPECT_EQ(cp1251::FromUnicode(cp1251::ToUnicode(all)), all);
}

TEST(Cp1251Convert, ToUnicodeKeepsEveryByteOfTheText) {
  EXPECT_EQ(cp1251::ToUnicode("Герой"_cp), QString::fromUtf8("Герой"));
  // The length is given because a plain literal would end at the zero byte and lose the b.
  EXPECT_EQ(cp1251::ToUnicode(std::string_view("a\0b", 3)).size(), 3);
  EXPECT_TRUE(cp1251::ToUnicode("").isEmpty());
}

TEST(Cp1251Convert, FromUnicodeReplacesWhatThePageLacks) {
  struct Case {
    const char* utf8;
    std::string expected;
  };
  // ÿ is U+00FF, and cutting it down to its low byte would give 0xFF, the page's я, so a question
  // mark shows that the table was consulted.
  const std::vector<Case> cases = {
      {"Ёлка №5", std::string("Ёлка №5"_cp)},
      {"€", "\x88"},
      {"\xC2\x98", "\x98"},
      {"ÿ", "?"},
      {"日本", "??"},
      // A character beyond the 16-bit plane is one character, so one '?', not two.
      {"a😀b", "a?b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1251::FromUnicode(QString::fromUtf8(c.utf8)), c.expected) << c.utf8;
  }
}

TEST(Cp1251Literal, ConvertsWhileCompiling) {
  static_assert("Герой"_cp == "\xC3\xE5\xF0\xEE\xE9");
  static_assert("Ёё№"_cp == "\xA8\xB8\xB9");
  static_assert("€"_cp == "\x88");
  static_assert("Hero 1!"_cp == "Hero 1!");
  static_assert(""_cp.empty());
  static_assert("Ж"_cp.size() == 1);
}

// The two strings are paired by position, so a letter added to one needs its partner at the same
// index in the other. OnlyCapitalsChange also uses kUpper as its list of exceptions: a capital
// that folds but is missing here fails that test.
constexpr std::string_view kUpper = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЎІЂЃЄЅЇЈЉЊЋЌЏҐ"_cp;
constexpr std::string_view kLower = "абвгдежзийклмнопрстуфхцчшщъыьэюяёўіђѓєѕїјљњћќџґ"_cp;

TEST(Cp1251Case, CyrillicCapitalsFold) {
  static_assert(kUpper.size() == kLower.size());
  for (std::size_t i = 0; i < kUpper.size(); ++i) {
    // Without the cast to unsigned char, a negative char would widen to a huge number and spoil
    // the hex in the message.
    EXPECT_EQ(cp1251::ToLower(kUpper[i]), kLower[i]) << Hex(static_cast<unsigned char>(kUpper[i]));
    EXPECT_EQ(cp1251::ToLower(kLower[i]), kLower[i]) << Hex(static_cast<unsigned char>(kLower[i]));
  }
  EXPECT_EQ(cp1251::Lowered(kUpper), kLower);
  EXPECT_EQ(cp1251::Lowered(kLower), kLower);
}

TEST(Cp1251Case, OnlyCapitalsChange) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (kUpper.find(c) != std::string_view::npos) continue;
    const char expected = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : c;
    EXPECT_EQ(cp1251::ToLower(c), expected) << Hex(byte);
  }
  EXPECT_EQ(cp1251::Lowered("Hero-42 [Ёж]"_cp), std::string("hero-42 [ёж]"_cp));
}

TEST(Cp1251Case, SameText) {
  struct Case {
    std::string_view a;
    std::string_view b;
    bool same;
  };
  // The unequal pairs cover another last letter, a text that is the beginning of the other from
  // either side, and letters that look related but must stay distinct.
  const std::vector<Case> cases = {
      {"ГЕРОЙ"_cp, "герой"_cp, true},   {"Ёжик"_cp, "ёЖИК"_cp, true},
      {"Hero 7"_cp, "hERO 7"_cp, true}, {""_cp, ""_cp, true},
      {"герой"_cp, "героя"_cp, false},  {"геро"_cp, "герой"_cp, false},
      {"герой"_cp, "геро"_cp, false},   {"Е"_cp, "ё"_cp, false},
      {"И"_cp, "й"_cp, false},          {"I"_cp, "і"_cp, false},  // Latin I against Ukrainian і
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1251::SameText(c.a, c.b), c.same)
        << QString(cp1251::ToUnicode(c.a) + QStringLiteral(" / ") + cp1251::ToUnicode(c.b))
               .toStdString();
  }
}

}  // namespace
