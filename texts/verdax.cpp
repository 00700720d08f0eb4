/*
 * Text, number and random helpers that keep no state of their own and return new strings cut from
 * the views passed in. Parsing, drawing and file access go to the platform modules; what is
 * settled here is the edge cases, such as counts below 1, absent separators and reversed bounds.
 */
#include "texts/verdax.h"

#include <algorithm>

#include "platform/Convert.h"
#include "platform/Files.h"
#include "platform/Random.h"

std::string LeftChars(std::string_view s, std::int32_t n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string RightChars(std::string_view s, std::int32_t n) {
  if (n <= 0) return {};
  // Clamped before the subtraction below, which would otherwise wrap round for a count longer than
  // the text.
  const std::size_t count = std::min(s.size(), static_cast<std::size_t>(n));
  return std::string(s.substr(s.size() - count));
}

std::string LeftOf(std::string_view s, std::string_view sep) {
  const std::size_t at = sep.empty() ? std::string_view::npos : s.find(sep);
  return at == std::string_view::npos ? std::string() : std::string(s.substr(0, at));
}

std::string RightOf(std::string_view s, std::string_view sep) {
  // An empty separator occurs nowhere, as LeftOf also reads it.
  const std::size_t at = sep.empty() ? std::string_view::npos : s.find(sep);
  if (at == std::string_view::npos) return std::string(s);
  // The position counts from 1, so this keeps the characters after a one-character separator.
  return std::string(s.substr(at + 1));
}

bool IsAllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi) {
  randomness::Reseed();
  // Must come before the swap, which would turn 5 and 4 into the range 4 to 5 instead of giving 5.
  // The 64-bit sum keeps lo - 1 from overflowing at the lowest value.
  if (static_cast<std::int64_t>(hi) == static_cast<std::int64_t>(lo) - 1) hi = lo;
  if (lo > hi) std::swap(lo, hi);
  if (const auto forced = randomness::TakeForcedDraw(lo, hi)) return *forced;
  // The full 32-bit range has a span of 4294967295, too wide for 32 bits.
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo;
  return static_cast<std::int32_t>(lo + randomness::Draw(span));
}

std::string PipesToLineBreaks(std::string_view s) {
  std::string result;
  result.reserve(s.size() + 8);
  for (std::size_t pipe = s.find('|'); pipe != std::string_view::npos; pipe = s.find('|')) {
    result.append(s.substr(0, pipe));
    result.append("\r\n");
    s.remove_prefix(pipe + 1);
  }
  result.append(s);
  return result;
}

std::string IntToText(std::int32_t n) {
  return std::to_string(n);
}

std::int32_t TextToInt(std::string_view s) {
  const convert::NumberPrefix number = convert::ReadNumberPrefix(s);
  if (number.reachedEnd) {
    // The cast does not clamp as the return below does: a magnitude of 4294967295 would become -1.
    return static_cast<std::int32_t>(number.negative ? -number.magnitude : number.magnitude);
  }
  // Stopped early: the digits read so far count, without their sign.
  return static_cast<std::int32_t>(std::min<std::int64_t>(number.magnitude, 2147483647LL));
}

bool IsReadableFile(const std::filesystem::path& name) {
  return files::IsReadable(name);
}

std::string Trim(std::string_view s) {
  // Without the unsigned cast, cp1251 letters above 127 would be negative where char is signed,
  // and be trimmed as blanks.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && isBlank(s[first])) ++first;
  while (last > first && isBlank(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}
