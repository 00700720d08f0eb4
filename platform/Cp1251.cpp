#include "platform/Cp1251.h"

#include <QList>

namespace cp1251 {
namespace {

QChar CharOf(unsigned char byte) {
  return byte < 0x80 ? QChar(static_cast<char16_t>(byte)) : QChar(kUpperHalf[byte - 0x80]);
}

std::array<char, 256> MakeLowerTable() {
  std::array<char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const int lower = ByteOf(CharOf(static_cast<unsigned char>(byte)).toLower().unicode());
    table[byte] = static_cast<char>(lower < 0 ? byte : lower);
  }
  return table;
}

}  // namespace

QString ToUnicode(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) result.append(CharOf(static_cast<unsigned char>(c)));
  return result;
}

std::string FromUnicode(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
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
  return LowerTable()[static_cast<unsigned char>(c)];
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

}  // namespace cp1251
