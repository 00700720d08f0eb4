// The writer's round trip: a key written reads back as written, every other key reads as before,
// and only the one line of the key (or the place where it is added) changes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Profile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HasBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Names and values that a read gives back unchanged: the writer's refusals and the reader's
// trimming and unquoting are other questions.
bool Plain(std::string_view text) {
  return !text.empty() && !HasBreak(text) && !IsBlank(text.front()) && !IsBlank(text.back());
}

struct Pair {
  std::string section;
  std::string key;
};

// The pairs of the original file, as a reader would see them.
std::vector<Pair> Pairs(std::string_view bytes) {
  std::vector<Pair> pairs;
  std::string section;
  std::size_t start = 0;
  while (start < bytes.size() && pairs.size() < 100) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      pairs.push_back({section, std::string(line.substr(0, equals))});
    }
  }
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::Parts(fuzz::Bytes(data, size), 4);
  const std::string_view original = parts[0];
  const std::string_view section = parts[1];
  const std::string_view key = parts[2];
  const std::string_view value = parts[3];
  const std::filesystem::path file = fuzz::TempFolder() / "profile.ini";
  fuzz::WriteFile(file, original);

  profile::ProfileWriter writer(file);
  fuzz::Check(writer.Content() == original, "the writer starts from other bytes than the file's");
  try {
    writer.WriteString(section, key, value);
  } catch (const Error&) {
    // A refusal writes nothing.
    fuzz::Check(writer.Content() == original, "a refused write changed the content");
    return 0;
  }
  const bool plain = Plain(section) && Plain(key) && section.find(']') == std::string_view::npos &&
                     key.find('=') == std::string_view::npos && key.front() != ';' &&
                     key.front() != '[' && section.front() != ';' && !HasBreak(value) &&
                     (value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()) &&
                                        value.front() != '"' && value.front() != '\'')) &&
                     value.size() <= profile::kMaxValueLength;
  if (!plain) return 0;

  const std::string content = writer.Content();
  const profile::ProfileReader before = profile::ProfileReader::FromBytes(original);
  const profile::ProfileReader after = profile::ProfileReader::FromBytes(content);
  fuzz::Check(after.ReadString(section, key, "\x01 missing") == value,
              "the key written does not read back");
  for (const Pair& pair : Pairs(original)) {
    // The key written, under any spelling of its names, has changed its value.
    if (cp1251::SameText(Trimmed(pair.section), section) &&
        cp1251::SameText(Trimmed(pair.key), key)) {
      continue;
    }
    fuzz::Check(after.ReadString(pair.section, pair.key, "\x01") ==
                    before.ReadString(pair.section, pair.key, "\x01"),
                "another key changed its value");
  }

  // Outside the one place of the change every byte stays as it was.
  std::size_t prefix = 0;
  while (prefix < original.size() && prefix < content.size() &&
         original[prefix] == content[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < original.size() - prefix && suffix < content.size() - prefix &&
         original[original.size() - 1 - suffix] == content[content.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view replaced = original.substr(prefix, original.size() - prefix - suffix);
  fuzz::Check(replaced.find_first_of("\r\n") == std::string_view::npos,
              "bytes of other lines changed");
  return 0;
}
