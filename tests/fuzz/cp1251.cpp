// The code page: every byte survives the way to Unicode and back, and folding keeps lengths.
#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Cp1251.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const QString unicode = cp1251::ToUnicode(bytes);
  fuzz::Check(static_cast<std::size_t>(unicode.size()) == bytes.size(),
              "a byte is not one character");
  fuzz::Check(cp1251::FromUnicode(unicode) == bytes, "the round trip changed a byte");
  const std::string lowered = cp1251::Lowered(bytes);
  fuzz::Check(lowered.size() == bytes.size(), "folding changed the length");
  fuzz::Check(cp1251::SameText(bytes, lowered), "a text differs from its lower case");
  fuzz::Check(cp1251::Lowered(lowered) == lowered, "folding twice differs from folding once");
  // Any Unicode text, read from the input as UTF-16, converts to some bytes of the same length.
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  const QString wide = QString::fromStdU16String(units);
  fuzz::Check(cp1251::FromUnicode(wide).size() <= static_cast<std::size_t>(wide.size()),
              "a character became more than one byte");
  return 0;
}
