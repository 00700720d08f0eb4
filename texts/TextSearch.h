#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Finding and replacing a text in the texts of modules, in their own letters (cp1251), the letter
// case folded as the game folds it.
namespace text_search {

struct Options {
  bool caseSensitive = false;
  // A place counts only where no letter or digit stands right before it or right after it.
  bool wholeWord = false;

  bool operator==(const Options&) const = default;
};

// Where Pattern stands in Text, by its first byte, each place after the end of the one before.
// An empty Pattern stands nowhere.
std::vector<std::size_t> Find(std::string_view text, std::string_view pattern, Options options);

// Whether Find would give Pattern any place in Text: a skipping search, for bytes far longer than
// the places they hold.
bool Contains(std::string_view text, std::string_view pattern, Options options);

// Text with Pattern replaced by Replacement at every place Find gives. Found without regard to
// case, a place keeps its own: a place in capitals takes the replacement in capitals, one that
// begins with a capital takes it with a capital first; otherwise it goes in as written.
std::string Replace(std::string_view text, std::string_view pattern, std::string_view replacement,
                    Options options);
// The same, at the Places that Find gave for a pattern of Length bytes: a caller that counts the
// places first searches the text once.
std::string ReplaceAt(std::string_view text, const std::vector<std::size_t>& places,
                      std::size_t length, std::string_view replacement, Options options);

// The text around a place, at most Width bytes, with "..." where it is cut; bars as blanks.
std::string Around(std::string_view text, std::size_t at, std::size_t length, std::size_t width);

}  // namespace text_search
