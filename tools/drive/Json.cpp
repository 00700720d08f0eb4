/*
 * Turns QVariant values into JSON text and a script's literals back into QVariants. Encode picks
 * the form by the exact type the variant holds, calls itself for lists and records, and sends
 * texts and keys through Quote. Decode covers less: it takes a flag, an int or a quoted string,
 * but neither arrays nor objects. The functions share no state, and both report what they cannot
 * convert with an empty optional.
 */
#include "tools/drive/Json.h"

#include <QColor>
#include <cstdio>

#include "platform/Cp1251.h"

namespace json {

std::string Quote(const QString& text) {
  std::string out = "\"";
  for (const char32_t cp : text.toUcs4()) {
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(cp));
          out += escape;
        } else {
          out += QString::fromUcs4(&cp, 1).toStdString();
        }
    }
  }
  return out + "\"";
}

std::optional<std::string> Encode(const QVariant& value) {
  // Types are compared exactly, with no conversion tried: a float or a short falls through to the
  // empty result at the end.
  const QMetaType type = value.metaType();
  if (type == QMetaType::fromType<std::nullptr_t>()) return "null";
  if (type == QMetaType::fromType<bool>()) return value.toBool() ? "true" : "false";
  // A seed of the playthroughs takes all 64 bits.
  if (type == QMetaType::fromType<qulonglong>()) return std::to_string(value.toULongLong());
  if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<qint64>() ||
      type == QMetaType::fromType<uint>() || type == QMetaType::fromType<uchar>()) {
    return std::to_string(value.toLongLong());
  }
  // A scale such as the map's zoom, to two places, without the zeros after them.
  if (type == QMetaType::fromType<double>()) {
    // The two fixed places guarantee a point, which stops the stripping of zeros: 100 goes from
    // 100.00 to 100. and then 100, while 1.5 goes from 1.50 to 1.5.
    QString number = QString::number(value.toDouble(), 'f', 2);
    while (number.endsWith(QLatin1Char('0'))) number.chop(1);
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    return number.toStdString();
  }
  if (type == QMetaType::fromType<std::string>()) {
    return Quote(cp1251::ToUnicode(value.value<std::string>()));
  }
  if (type == QMetaType::fromType<QString>()) return Quote(value.toString());
  if (type == QMetaType::fromType<QColor>()) {
    return Quote(value.value<QColor>().name(QColor::HexRgb));
  }
  // Lists of records, such as the story map's boxes; a record's keys come in sorted order.
  if (type == QMetaType::fromType<QVariantList>()) {
    std::string out = "[";
    for (const QVariant& item : value.toList()) {
      const auto encoded = Encode(item);
      // One item without a JSON form fails the whole list, so no partial array comes out.
      if (!encoded) return std::nullopt;
      // A length over 1 means an item already follows the bracket, so a comma is due.
      out += (out.size() > 1 ? "," : "") + *encoded;
    }
    return out + "]";
  }
  if (type == QMetaType::fromType<QVariantMap>()) {
    std::string out = "{";
    const QVariantMap record = value.toMap();
    for (auto at = record.begin(); at != record.end(); ++at) {
      const auto encoded = Encode(at.value());
      if (!encoded) return std::nullopt;
      out += (out.size() > 1 ? "," : "") + Quote(at.key()) + ":" + *encoded;
    }
    return out + "}";
  }
  return std::nullopt;
}

std::optional<QVariant> Decode(const std::string& text) {
  const QString value = QString::fromStdString(text).trimmed();
  if (value == QStringLiteral("true")) return QVariant(true);
  if (value == QStringLiteral("false")) return QVariant(false);
  bool isNumber = false;
  // A number must fit an int: 1.5 or 3000000000 fails here and, having no quotes, is refused
  // below.
  const int number = value.toInt(&isNumber);
  if (isNumber) return QVariant(number);
  if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
      !value.endsWith(QLatin1Char('"'))) {
    return std::nullopt;
  }
  QString decoded;
  for (qsizetype i = 1; i + 1 < value.size(); ++i) {
    QChar c = value[i];
    if (c != QLatin1Char('\\')) {
      decoded += c;
      continue;
    }
    // A backslash right before the closing quote escapes nothing. In the four characters "a\" the
    // index becomes 3, and 4 > 3 refuses the text.
    if (++i + 1 > value.size() - 1) return std::nullopt;
    switch (value[i].unicode()) {
      case 'n':
        decoded += QLatin1Char('\n');
        break;
      case 'r':
        decoded += QLatin1Char('\r');
        break;
      case 't':
        decoded += QLatin1Char('\t');
        break;
      case 'u': {
        bool ok = false;
        // A character past U+FFFF comes as two escapes, whose halves join in the string as its
        // surrogate pair.
        const ushort code = value.mid(i + 1, 4).toUShort(&ok, 16);
        if (!ok) return std::nullopt;
        decoded += QChar(code);
        i += 4;
        break;
      }
      default:
        decoded += value[i];
    }
  }
  return QVariant(decoded);
}

}  // namespace json
