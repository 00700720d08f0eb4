/*
 * Cuts pieces out of a text by 1-based positions or by marks; the public routines all end in
 * Range, which clips the bounds and turns an impossible range into an empty text.
 */
#include "editor/untVerdax.h"

#include <algorithm>

namespace {

constexpr std::string_view kWholeText = "*";

// The position of the first occurrence of Mark, from 1; 0 when it does not occur.
std::int64_t PositionOf(std::string_view text, std::string_view mark) {
  // find would report an empty mark at offset 0, which would read as position 1.
  if (mark.empty()) return 0;
  const std::size_t at = text.find(mark);
  return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

// In 64 bits, so that the count cannot overflow whatever the bounds.
std::string Range(std::string_view text, std::int64_t from, std::int64_t to) {
  const std::int64_t first = std::max<std::int64_t>(from, 1);
  const std::int64_t last = std::min(to, static_cast<std::int64_t>(text.size()));
  if (last < first) return {};
  return std::string(
      text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

}  // namespace

std::string CopyRange(std::string_view text, std::int32_t from, std::int32_t to) {
  return Range(text, from, to);
}

std::string CharAt(std::string_view text, std::int32_t i) {
  return CopyRange(text, i, i);
}

std::string Between(std::string_view text, std::string_view startMark, std::string_view endMark) {
  const std::int64_t start = startMark == kWholeText ? 1 : PositionOf(text, startMark);
  const std::int64_t end =
      endMark == kWholeText ? static_cast<std::int64_t>(text.size()) : PositionOf(text, endMark);
  // Equal positions give nothing either: "[" to "]" in "a[b]c" is 2 to 4, "[b]", but "*" to "*" in
  // "a" is 1 to 1, empty.
  if (start == 0 || end == 0 || start >= end) return {};
  return Range(text, start, end);
}
