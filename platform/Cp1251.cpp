/*
 * Converts between cp1251 bytes and Qt's Unicode strings, and compares and changes letter case
 * directly on the bytes. Decoding goes through CharOf and encoding through ByteOf, whose negative
 * result marks a character without a cp1251 byte. The case tables are built from these two and
 * Qt's case rules at first use, then answer by lookup.
 */
#include "platform/Cp1251.h"

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>

namespace cp1251 {
namespace {

QChar CharOf(unsigned char byte) {
  return byte < 0x80 ? QChar(static_cast<char16_t>(byte)) : QChar(kUpperHalf[byte - 0x80]);
}

std::array<char, 256> MakeLowerTable() {
  std::array<char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const int lower = ByteOf(CharOf(static_cast<unsigned char>(byte)).toLower().unicode());
    // A byte whose other case has no place in cp1251 stays as it is.
    table[byte] = static_cast<char>(lower < 0 ? byte : lower);
  }
  return table;
}

std::array<char, 256> MakeUpperTable() {
  std::array<char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    // The micro sign, 0xB5, is such a byte: its capital is a Greek letter that cp1251 lacks.
    const int upper = ByteOf(CharOf(static_cast<unsigned char>(byte)).toUpper().unicode());
    table[byte] = static_cast<char>(upper < 0 ? byte : upper);
  }
  return table;
}

}  // namespace

// Written in place: an append per character checked the string's room each time, a tenth of
// loading a module of 2,000-character texts.
QString ToUnicode(std::string_view text) {
  // Each byte becomes exactly one UTF-16 unit, so the loop fills the whole uninitialized string.
  QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* out = result.data();
  for (const char c : text) *out++ = CharOf(static_cast<unsigned char>(c));
  return result;
}

// Most texts have no line break: those are not searched again in Unicode.
QString ToUnicodeLines(std::string_view text) {
  QString result = ToUnicode(text);
  // Only CR LF pairs are replaced; a lone CR stays.
  if (text.find('\r') != std::string_view::npos) {
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }
  return result;
}

// Gives the sequence's length in bytes, or 0 if none starts here: D0 96 gives 2. An ASCII byte
// also gives 0, so IsUtf8Text steps over those itself. The position must lie inside the text.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text does not count.
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsUtf8Text(std::string_view text) {
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0) return false;
    any = true;
    i += length;
  }
  // Plain ASCII gives false, as does an empty text: at least one longer sequence is needed.
  return any;
}

QString Unrepresentable(const QString& text) {
  QString missing;
  for (const char32_t cp : text.toUcs4()) {
    const QString letter = QString::fromUcs4(&cp, 1);
    if (ByteOf(cp) < 0 && !missing.contains(letter)) missing += letter;
  }
  return missing;
}

std::string FromUnicode(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character beyond the 16-bit range becomes one '?', not two.
  for (char32_t cp : text.toUcs4()) {
    const int byte = ByteOf(cp);
    result.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return result;
}

const std::array<char, 256>& LowerTable() {
  static const std::array<char, 256> table = MakeLowerTable();
  return table;
}

char ToLower(char c) {
  // A plain char may be signed; without the cast, bytes from 0x80 up could give a negative index.
  return LowerTable()[static_cast<unsigned char>(c)];
}

char ToUpper(char c) {
  static const std::array<char, 256> table = MakeUpperTable();
  return table[static_cast<unsigned char>(c)];
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::array<char, 256>& lower = LowerTable();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) {
      return false;
    }
  }
  return true;
}

std::string Lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToLower(c);
  return result;
}

QString FromUtf16Le(std::string_view bytes) {
  // The decoder drops the byte order mark; a lone last byte becomes a replacement character.
  QStringDecoder decoder(QStringConverter::Utf16LE);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace cp1251
