/*
 * Orders, prints and sums up the checker's findings. Their strings are held in cp1251 and
 * converted to UTF-8 only on output, so sorting compares the original bytes. The JSON path
 * converts first and escapes second, since JsonQuote expects UTF-8.
 */
#include "check/Findings.h"

#include <QByteArray>
#include <algorithm>

#include "platform/Cp1251.h"

namespace check {
namespace {

std::string Utf8(const std::string& text) {
  return cp1251::ToUnicode(text).toUtf8().toStdString();
}

std::string JsonString(const std::string& text) {
  return JsonQuote(Utf8(text));
}

}  // namespace

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Unsigned, because where char is signed the bytes of Cyrillic letters are negative and would
    // pass for control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  // Reached only by a value outside the enumerators.
  return "note";
}

void SortFindings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
}

void PrintText(const std::vector<Finding>& findings, std::ostream& out) {
  for (const Finding& finding : findings) {
    out << Utf8(finding.file) << ':' << finding.line << ": " << SeverityName(finding.severity)
        << ": " << Utf8(finding.text) << '\n';
  }
}

void PrintJson(const std::vector<Finding>& findings, std::ostream& out) {
  out << '[';
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& finding = findings[i];
    // The separator is written before each object, so no comma follows the last one. The severity
    // name goes in unescaped and must stay free of quotes and backslashes.
    out << (i == 0 ? "\n  " : ",\n  ") << "{\"file\": " << JsonString(finding.file)
        << ", \"line\": " << finding.line << ", \"severity\": \"" << SeverityName(finding.severity)
        << "\", \"code\": " << JsonString(finding.code)
        << ", \"text\": " << JsonString(finding.text) << '}';
  }
  // An empty list prints as [] on one line.
  out << (findings.empty() ? "]\n" : "\n]\n");
}

int ExitCodeOf(const std::vector<Finding>& findings) {
  const bool error = std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
    return finding.severity == Severity::kError;
  });
  return error ? 1 : 0;
}

}  // namespace check
