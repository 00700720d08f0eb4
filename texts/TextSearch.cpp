/*
 * Finds, replaces and excerpts text byte by byte, treating two letters as equal when the cp1251
 * lower-case table folds them to the same byte. Find walks the text with NextMatch and, on
 * request, drops places that touch a word byte. Replace hands those places to ReplaceAt, which
 * copies the text between them and shapes each replacement through InCaseOf. Contains answers yes
 * or no without collecting places, except for whole words, where it falls back on Find.
 */
#include "texts/TextSearch.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/Cp1251.h"

namespace text_search {
namespace {

// Letters are the bytes with a case, one way or the other, and digits and the underscore.
const std::array<bool, 256>& WordBytes() {
  static const std::array<bool, 256> word = [] {
    std::array<bool, 256> bytes{};
    const std::array<char, 256>& lower = cp1251::LowerTable();
    for (std::size_t b = 0; b < 256; ++b) {
      const auto folded = static_cast<unsigned char>(lower[b]);
      // The table changes only capitals, so a small letter is marked through its capital: 'A'
      // folds to 'a' and marks both.
      if (folded != b) bytes[b] = bytes[folded] = true;
    }
    for (char c = '0'; c <= '9'; ++c) bytes[static_cast<unsigned char>(c)] = true;
    bytes['_'] = true;
    return bytes;
  }();
  return word;
}

bool IsWordByte(char c) {
  return WordBytes()[static_cast<unsigned char>(c)];
}

// Whether Pattern stands at At, their letters folded by Lower.
bool MatchesFoldedAt(std::string_view text, std::size_t at, std::string_view pattern,
                     const std::array<char, 256>& lower) {
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (lower[static_cast<unsigned char>(text[at + k])] !=
        lower[static_cast<unsigned char>(pattern[k])]) {
      return false;
    }
  }
  return true;
}

// Where Pattern next stands from At on, whole word or not, or npos. Only a position whose first
// byte matches is compared further: a replace in all modules searches every cell of every module.
std::size_t NextMatch(std::string_view text, std::string_view pattern, std::size_t at,
                      bool caseSensitive, const std::array<char, 256>& lower) {
  if (caseSensitive) return text.find(pattern, at);
  // Reading the first byte needs a non-empty pattern; Find returns early on an empty one.
  const char first = lower[static_cast<unsigned char>(pattern[0])];
  // Adding on the left avoids an unsigned wrap when the pattern is longer than what is left of the
  // text.
  for (; at + pattern.size() <= text.size(); ++at) {
    if (lower[static_cast<unsigned char>(text[at])] == first &&
        MatchesFoldedAt(text, at, pattern, lower)) {
      return at;
    }
  }
  return std::string_view::npos;
}

bool IsCapital(char c) {
  return cp1251::ToLower(c) != c;
}

bool IsSmall(char c) {
  return cp1251::ToUpper(c) != c;
}

bool IsLetter(char c) {
  return IsCapital(c) || IsSmall(c);
}

// A single capital is a word's first letter rather than a word in capitals.
std::string InCaseOf(std::string_view found, std::string_view replacement) {
  std::string shaped(replacement);
  const auto capitals = std::count_if(found.begin(), found.end(), IsCapital);
  // Digits and signs do not count against capitals: for "dog", a found "CAT-1" gives "DOG", while
  // "A" and "Cat" give "Dog".
  if (capitals > 1 && std::none_of(found.begin(), found.end(), IsSmall)) {
    for (char& c : shaped) c = cp1251::ToUpper(c);
    return shaped;
  }
  const auto foundFirst = std::find_if(found.begin(), found.end(), IsLetter);
  const auto shapedFirst = std::find_if(shaped.begin(), shaped.end(), IsLetter);
  if (foundFirst != found.end() && IsCapital(*foundFirst) && shapedFirst != shaped.end()) {
    *shapedFirst = cp1251::ToUpper(*shapedFirst);
  }
  return shaped;
}

}  // namespace

std::vector<std::size_t> Find(std::string_view text, std::string_view pattern, Options options) {
  std::vector<std::size_t> places;
  if (pattern.empty() || pattern.size() > text.size()) return places;
  const std::array<char, 256>& lower = cp1251::LowerTable();
  for (std::size_t at = NextMatch(text, pattern, 0, options.caseSensitive, lower);
       at != std::string_view::npos;) {
    const bool whole =
        !options.wholeWord ||
        ((at == 0 || !IsWordByte(text[at - 1])) &&
         (at + pattern.size() == text.size() || !IsWordByte(text[at + pattern.size()])));
    if (whole) places.push_back(at);
    // A refused place moves on by one byte, as a whole word may overlap it: in "xa a a" the
    // pattern "a a" is refused at 1 and accepted at 3, which a step of three would miss.
    at = NextMatch(text, pattern, whole ? at + pattern.size() : at + 1, options.caseSensitive,
                   lower);
  }
  return places;
}

bool Contains(std::string_view text, std::string_view pattern, Options options) {
  if (pattern.empty() || pattern.size() > text.size()) return false;
  if (options.wholeWord) return !Find(text, pattern, options).empty();
  if (options.caseSensitive) return text.find(pattern) != std::string_view::npos;
  const std::array<char, 256>& lower = cp1251::LowerTable();
  const auto fold = [&lower](char c) { return lower[static_cast<unsigned char>(c)]; };
  // Bytes that compare equal must hash equal, or the searcher could skip past a match; so both
  // fold first.
  const auto hash = [fold](char c) { return static_cast<std::size_t>(fold(c)); };
  const auto same = [fold](char a, char b) { return fold(a) == fold(b); };
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end(), hash, same);
  return std::search(text.begin(), text.end(), searcher) != text.end();
}

std::string Replace(std::string_view text, std::string_view pattern, std::string_view replacement,
                    Options options) {
  // Folding maps one byte to one byte, so every match is as long as the pattern.
  return ReplaceAt(text, Find(text, pattern, options), pattern.size(), replacement, options);
}

std::string ReplaceAt(std::string_view text, const std::vector<std::size_t>& places,
                      std::size_t length, std::string_view replacement, Options options) {
  std::string out;
  out.reserve(text.size() + places.size() * replacement.size());
  std::size_t from = 0;
  for (const std::size_t at : places) {
    // Places must ascend without overlapping, otherwise this unsigned difference wraps.
    out.append(text.substr(from, at - from));
    if (options.caseSensitive) {
      out.append(replacement);
    } else {
      out.append(InCaseOf(text.substr(at, length), replacement));
    }
    from = at + length;
  }
  out.append(text.substr(from));
  return out;
}

std::string Around(std::string_view text, std::size_t at, std::size_t length, std::size_t width) {
  // With width 20 and length 4, 8 bytes go before the place: at 30 the excerpt runs from 22 to 42,
  // at 3 from 0 to 20.
  const std::size_t before = width > length ? (width - length) / 2 : 0;
  const std::size_t start = at > before ? at - before : 0;
  // A place longer than the width is still shown whole, and the dots come on top of the width.
  const std::size_t end = std::min(text.size(), start + std::max(width, length));
  std::string shown = (start > 0 ? "..." : "") + std::string(text.substr(start, end - start)) +
                      (end < text.size() ? "..." : "");
  std::replace(shown.begin(), shown.end(), '|', ' ');
  return shown;
}

}  // namespace text_search
