#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// IntToText, LeftChars and RightChars are the game's own, with the same behaviour the editor
// needs; they are kept in one place and reached from here through this include.
#include "texts/verdax.h"

// The editor's text routines. Positions count from 1 and are clipped to the text; every routine
// returns a new text and leaves its argument alone.

// The characters at positions From to To, both included; empty when To < From.
std::string CopyRange(std::string_view text, std::int32_t from, std::int32_t to);

// The character at position I, or the empty text when there is none.
std::string CharAt(std::string_view text, std::int32_t i);

// The text from the first StartMark to the first EndMark, both marks included, each searched from
// the start of the text; empty unless the start comes before the end. The marks are one character
// each. A mark of "*" stands for the first (as StartMark) or the last (as EndMark) character, never
// for an asterisk. A mark that does not occur, or the empty mark, gives the empty text: a missing
// mark is read as position 0, and a range from or to position 0 is none.
std::string Between(std::string_view text, std::string_view startMark, std::string_view endMark);
