#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Texts are Windows-1251 bytes in std::string everywhere; these are the only places where a text
// meets Unicode: display, file names given by the system, and the driver's output.
namespace cp1251 {

// Unicode code points of the bytes 0x80 to 0xFF. 0x98 is unassigned in the code page; it maps to
// the C1 control U+0098 so that every byte survives a round trip.
inline constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// The byte of a code point, or -1 when the code page has none.
constexpr int ByteOf(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == codePoint) return static_cast<int>(0x80 + i);
  }
  return -1;
}

QString ToUnicode(std::string_view text);
// The same with each CR LF as LF alone, as Qt breaks lines at LF and would show the CR as a blank.
QString ToUnicodeLines(std::string_view text);
// Characters the code page lacks become "?", as the system's own conversion does.
std::string FromUnicode(const QString& text);
// The characters of Text the code page lacks, each once, in the order they come.
QString Unrepresentable(const QString& text);

// The length of a well-formed UTF-8 sequence of two or more bytes at Text[At], or 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);
// True when every byte above 0x7F of Text belongs to a well-formed UTF-8 sequence and there is
// at least one: a text written in UTF-8, which read as the code page comes out garbled.
bool IsUtf8Text(std::string_view text);

// The byte order mark that some programs put before UTF-8 text.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Text without a leading byte order mark.
inline std::string_view WithoutBom(std::string_view text) {
  return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

// The byte order mark of UTF-16 little-endian text, which Windows Notepad writes as "Unicode".
inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
inline bool IsUtf16Le(std::string_view bytes) {
  return bytes.starts_with(kUtf16LeBom);
}
// The text of UTF-16 LE bytes, without their byte order mark.
QString FromUtf16Le(std::string_view bytes);

char ToLower(char c);
// The capital of a letter, the byte itself for anything else.
char ToUpper(char c);
// The lower-case letter of every byte, for loops that fold many characters.
const std::array<char, 256>& LowerTable();
// Comparison without regard to letter case, Cyrillic included, as the profile functions compare.
bool SameText(std::string_view a, std::string_view b);
std::string Lowered(std::string_view text);

// The cp1251 bytes of a UTF-8 text of N - 1 bytes, and how many there are.
template <std::size_t N>
struct Bytes {
  std::array<char, N> bytes{};
  std::size_t size = 0;
};

template <std::size_t N>
constexpr Bytes<N> FromUtf8(const char (&utf8)[N]) {
  Bytes<N> out;
  for (std::size_t i = 0; i + 1 < N;) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0;
    std::size_t length = 1;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      length = 3;
    } else {
      throw "a character outside the code page";  // fails the compilation
    }
    for (std::size_t k = 1; k < length; ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    const int byte = ByteOf(cp);
    if (byte < 0) throw "a character outside the code page";
    out.bytes[out.size++] = static_cast<char>(byte);
    i += length;
  }
  return out;
}

// A UTF-8 literal of the source converted to cp1251 while compiling, so that a Russian text is
// written readably and never as byte escapes. The literal reaches the conversion as a pack of
// characters: clang 14 cannot compile a literal operator of a class-type parameter where it
// initialises a variable.
template <char... Chars>
struct Converted {
  static constexpr char utf8[sizeof...(Chars) + 1] = {Chars..., '\0'};
  static constexpr Bytes<sizeof...(Chars) + 1> value = FromUtf8(utf8);
};

}  // namespace cp1251

// "Герой"_cp is the cp1251 text of the literal. A literal operator over the characters of the
// literal is an extension that GCC and clang share.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename Char, Char... Chars>
constexpr std::string_view operator""_cp() {
  return {cp1251::Converted<Chars...>::value.bytes.data(), cp1251::Converted<Chars...>::value.size};
}
#pragma GCC diagnostic pop
