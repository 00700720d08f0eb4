#include "texts/GameTexts.h"

#include <set>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "texts/verdax.h"

namespace texts {
namespace {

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

// The files whose missing-file message has been shown since the texts were loaded.
std::set<std::filesystem::path>& ReportedFiles() {
  static std::set<std::filesystem::path> files;
  return files;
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

void LoadTextTables(const GameFolder& folder, std::string_view language) {
  ReportedFiles().clear();
  GameTexts().clear();
  ObjectTexts().clear();
  LoadTable(folder.StringsPath(language, kGameTextsFile), GameTexts());
  LoadTable(folder.StringsPath(language, kObjectTextsFile), ObjectTexts());
}

std::string GameText(std::int32_t n) {
  const std::vector<std::string>& table = GameTexts();
  if (n < 1 || static_cast<std::size_t>(n) > table.size()) {
    throw Error("List index out of bounds (" + IntToText(n - 1) + ")");
  }
  return table[static_cast<std::size_t>(n) - 1];
}

std::string GameTitle() {
  return GameText(kTitleText);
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

void RandomPhrase(const GameFolder& folder, std::string_view language, std::string_view pool,
                  std::string& phrase) {
  randomness::Reseed();
  const std::filesystem::path file = folder.StringsPath(language, std::string(pool) + ".txt");
  // The hint timer draws a phrase at every tick: the file is opened once, not once to ask whether
  // it can be read and again to read it.
  std::string bytes;
  try {
    bytes = files::ReadAll(file);
  } catch (const Error&) {
    ShowMissingFile(file);
    return;
  }
  const std::vector<std::string> lines = files::SplitLines(bytes);
  if (lines.empty()) return;
  const auto pick = randomness::Draw(static_cast<std::int64_t>(lines.size()) - 1);
  phrase = ExpandTemplate(lines[static_cast<std::size_t>(pick)]);
}

// Every page of the story passes through here, so the text is copied in runs between braces
// rather than character by character.
std::string ExpandTemplate(std::string_view s) {
  std::string output;
  output.reserve(s.size());
  std::size_t at = 0;
  std::size_t open = s.find('{');
  std::size_t close = s.find('}');
  for (;;) {
    if (close < open) {
      // A closing brace outside a block is dropped.
      output.append(s.substr(at, close - at));
      at = close + 1;
      close = s.find('}', at);
      continue;
    }
    output.append(s.substr(at, open - at));
    // A block left open at the end is dropped with everything in it.
    if (close == std::string_view::npos) break;
    std::string_view chosen = s.substr(open + 1, close - open - 1);
    if (const std::size_t bar = chosen.find('|'); bar != std::string_view::npos) {
      chosen.remove_prefix(bar + 1);
    }
    // An opening brace inside a block only opens it again.
    for (std::size_t reopen = chosen.find('{'); reopen != std::string_view::npos;
         reopen = chosen.find('{')) {
      output.append(chosen.substr(0, reopen));
      chosen.remove_prefix(reopen + 1);
    }
    output.append(chosen);
    at = close + 1;
    open = s.find('{', at);
    close = s.find('}', at);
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
  if (!ReportedFiles().insert(file).second) return;
  services().ShowMessage(MissingFileMessage(file));
}

}  // namespace texts
