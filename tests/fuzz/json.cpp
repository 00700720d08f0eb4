// The driver's values: any text decodes or is refused, and a decoded text quoted again decodes to
// itself.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tools/drive/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<QVariant> value = json::Decode(std::string(fuzz::Bytes(data, size)));
  if (!value || value->typeId() != QMetaType::QString) return 0;
  const QString text = value->toString();
  // A lone surrogate has no code point to quote; its change to U+FFFD is the quoting's rule.
  const QList<uint> points = text.toUcs4();
  if (QString::fromUcs4(reinterpret_cast<const char32_t*>(points.data()), points.size()) != text) {
    return 0;
  }
  const std::optional<QVariant> again = json::Decode(json::Quote(text));
  fuzz::Check(again.has_value(), "a quoted text does not decode");
  fuzz::Check(again->typeId() == QMetaType::QString && again->toString() == text,
              "a quoted text decodes to another");
  return 0;
}
