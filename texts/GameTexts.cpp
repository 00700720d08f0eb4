#include "texts/GameTexts.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "texts/verdax.h"

namespace texts {
namespace {

constexpr std::int32_t kMissingFileFormat = 37;

// Puts Argument in place of the first "%s" of Format; "%%" stands for "%".
std::string FormatText(std::string_view format, std::string_view argument) {
  std::string result;
  bool placed = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        result.push_back('%');
        ++i;
        continue;
      }
      if (format[i + 1] == 's' && !placed) {
        result += argument;
        placed = true;
        ++i;
        continue;
      }
    }
    result.push_back(format[i]);
  }
  return result;
}

void LoadTable(const std::filesystem::path& file, std::vector<std::string>& table) {
  if (IsReadableFile(file)) {
    table = files::LoadLines(file);
  } else {
    ShowMissingFile(file);
  }
}

}  // namespace

std::vector<std::string>& GameTexts() {
  static std::vector<std::string> table;
  return table;
}

std::vector<std::string>& ObjectTexts() {
  static std::vector<std::string> table;
  return table;
}

std::filesystem::path StringsFile(std::string_view language, std::string_view name) {
  return paths::GamePath("\\strings\\" + std::string(language) + "\\" + std::string(name));
}

void LoadTextTables(std::string_view language) {
  GameTexts().clear();
  ObjectTexts().clear();
  LoadTable(StringsFile(language, "game.txt"), GameTexts());
  LoadTable(StringsFile(language, "objects.txt"), ObjectTexts());
}

std::string GameText(std::int32_t n) {
  const std::vector<std::string>& table = GameTexts();
  if (n < 1 || static_cast<std::size_t>(n) > table.size()) {
    throw Error("List index out of bounds (" + IntToText(n - 1) + ")");
  }
  return table[static_cast<std::size_t>(n) - 1];
}

std::optional<std::string> FindObjectText(std::string_view key) {
  if (key.empty()) return std::nullopt;
  for (const std::string& line : ObjectTexts()) {
    if (LeftOf(line, "=") == key) return RightOf(line, "=");
  }
  return std::nullopt;
}

void ObjectText(std::string_view key, std::string& value) {
  if (const auto found = FindObjectText(key)) value = *found;
}

void RandomPhrase(std::string_view language, std::string_view pool, std::string& phrase) {
  randomness::Reseed();
  const std::filesystem::path file = StringsFile(language, std::string(pool) + ".txt");
  if (!IsReadableFile(file)) {
    ShowMissingFile(file);
    return;
  }
  const std::vector<std::string> lines = files::LoadLines(file);
  if (lines.empty()) return;
  const auto pick = randomness::Draw(static_cast<std::int64_t>(lines.size()) - 1);
  phrase = ExpandTemplate(lines[static_cast<std::size_t>(pick)]);
}

std::string ExpandTemplate(std::string_view s) {
  std::string output;
  std::string content;
  bool inside = false;
  for (char c : s) {
    if (c == '{') {
      inside = true;
    } else if (c == '}') {
      if (inside) output += RightOf(content, "|");
      content.clear();
      inside = false;
    } else if (inside) {
      content.push_back(c);
    } else {
      output.push_back(c);
    }
  }
  return output;
}

std::string MissingFileMessage(const std::filesystem::path& file) {
  const bool formatAvailable = GameTexts().size() >= static_cast<std::size_t>(kMissingFileFormat);
  const std::string format =
      formatAvailable ? GameText(kMissingFileFormat) : std::string("Cannot open file \"%s\"");
  return FormatText(format, paths::Display(file));
}

void ShowMissingFile(const std::filesystem::path& file) {
  services().ShowMessage(MissingFileMessage(file));
}

}  // namespace texts
