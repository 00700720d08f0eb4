#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <string>

// The driver's values as JSON: texts as strings with control characters escaped, numbers bare,
// flags true or false.
namespace json {

std::string Quote(const QString& text);

// A value read from the program; cp1251 std::string texts are converted for output. Empty when
// the value has no JSON form.
std::optional<std::string> Encode(const QVariant& value);

// A VALUE of the script: a JSON string, number or flag.
std::optional<QVariant> Decode(const std::string& text);

}  // namespace json
