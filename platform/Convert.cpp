/*
 * Reads numbers and flags from text. ReadNumberPrefix does the parsing; TryStrToInt accepts its
 * result only if the whole text was used, and the throwing functions build on that.
 */
#include "platform/Convert.h"

#include "platform/Cp1251.h"
#include "platform/Error.h"

namespace convert {
namespace {

// A digit too large for the base gives -1: "b" is 11, valid in base 16 but not in base 10.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

NumberPrefix ReadNumberPrefix(std::string_view text) {
  NumberPrefix number;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  }
  // The negative range reaches one further. "2147483648" stops before its last 8, so the end is
  // not reached and TryStrToInt refuses it; with a minus sign it is accepted. The 64-bit sum
  // cannot overflow.
  const std::int64_t limit = number.negative ? 2147483648LL : 2147483647LL;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0 || number.magnitude * base + digit > limit) break;
    number.magnitude = number.magnitude * base + digit;
    ++number.digits;
  }
  number.reachedEnd = i == text.size();
  return number;
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  const NumberPrefix number = ReadNumberPrefix(text);
  // "", "-" and "$" reach the end without a digit, so the count is checked too.
  if (!number.reachedEnd || number.digits == 0) return std::nullopt;
  return static_cast<std::int32_t>(number.negative ? -number.magnitude : number.magnitude);
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw Error("'" + std::string(text) + "' is not a valid integer value");
}

bool StrToBool(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value != 0;
  if (cp1251::SameText(text, "True")) return true;
  if (cp1251::SameText(text, "False")) return false;
  throw Error("'" + std::string(text) + "' is not a valid boolean value");
}

}  // namespace convert
