#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The toolkit's strict conversions of texts to numbers and flags, with its error messages.
namespace convert {

// The number at the start of a text: leading blanks, an optional sign, then decimal digits, or
// hexadecimal ones after "$", "x" or "0x", as far as they go and as long as the value fits 32 bits.
struct NumberPrefix {
  bool negative = false;
  std::int64_t magnitude = 0;  // of the digits read, without the sign
  std::size_t digits = 0;
  bool reachedEnd = false;  // the whole text was taken
};
NumberPrefix ReadNumberPrefix(std::string_view text);

// Leading blanks, an optional sign, then decimal digits or hexadecimal ones after "$", "x" or
// "0x"; the whole text must be taken and the value must fit 32 bits.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// Raises "'TEXT' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// A number (non-zero is true) or "True" / "False" in any letter case. Raises
// "'TEXT' is not a valid boolean value".
bool StrToBool(std::string_view text);

}  // namespace convert
