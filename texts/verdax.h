#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The game's string, number, random and file helpers. Texts are cp1251, numbers signed 32-bit.

// The first N characters of S; all of S when N is at least its length; empty when N <= 0.
std::string LeftChars(std::string_view s, std::int32_t n);
// The last N characters of S, likewise.
std::string RightChars(std::string_view s, std::int32_t n);

// The text before the first Sep in S; empty when Sep does not occur.
std::string LeftOf(std::string_view s, std::string_view sep);
// The last (length of S - position of Sep) characters: the text after the first Sep for the
// one-character separators the game uses; all of S when Sep does not occur.
std::string RightOf(std::string_view s, std::string_view sep);

// True when every character is a digit 0 to 9, and for the empty text.
bool IsAllDigits(std::string_view s);

// A whole number from Lo to Hi, both included, drawn after a re-seed from the clock. Hi = Lo - 1
// gives Lo; bounds further apart the wrong way round are swapped.
std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi);

// Every "|" becomes CR LF.
std::string PipesToLineBreaks(std::string_view s);

std::string IntToText(std::int32_t n);

// The number written at the start of S; never fails. Leading blanks, a sign, decimal digits or
// hexadecimal ones after "$", "x" or "0x". When reading stops before the end of S, the digits read
// so far count, without the sign: "12a" gives 12, "-5x" gives 5, "abc" gives 0.
std::int32_t TextToInt(std::string_view s);

// True when the file can be opened for reading at this moment.
bool IsReadableFile(const std::filesystem::path& name);

// S without the characters of codes 0 to 32 at its start and end.
std::string Trim(std::string_view s);
