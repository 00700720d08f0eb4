#include "platform/Profile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/SaveFile.h"

namespace fs = std::filesystem;

namespace profile {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Names are looked up as the profile functions compare them: without regard to letter case.
std::size_t FoldedHash(std::string_view text) {
  const std::array<char, 256>& lower = cp1251::LowerTable();
  std::uint64_t hash = 14695981039346656037u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(lower[static_cast<unsigned char>(c)]);
    hash *= 1099511628211u;
  }
  return static_cast<std::size_t>(hash);
}

struct FoldedHasher {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return FoldedHash(text); }
};

struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return cp1251::SameText(a, b);
  }
};

template <typename Value>
using FoldedMap = std::unordered_map<std::string_view, Value, FoldedHasher, FoldedEqual>;

// Indices into an array of the caller's, found by hash: open addressing keeps a table of a
// thousand names in one allocation, where a node-based map makes one per name.
class SlotTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // Room for Count entries, at most half full so that a search meets a free slot soon.
  explicit SlotTable(std::size_t count = 0)
      : slots_(std::bit_ceil(std::max<std::size_t>(2 * count, 16)), kNone) {}

  // The first entry under Hash that Matches, or kNone.
  template <typename Matches>
  std::uint32_t Find(std::size_t hash, Matches matches) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Spread(hash) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t entry = slots_[slot];
      if (entry == kNone || matches(entry)) return entry;
    }
  }

  // Adds Entry under Hash unless an entry that Matches is there already; true when added.
  template <typename Matches>
  bool AddNew(std::size_t hash, std::uint32_t entry, Matches matches) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Spread(hash) & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == kNone) {
        slots_[slot] = entry;
        return true;
      }
      if (matches(slots_[slot])) return false;
    }
  }

 private:
  // Names that differ in one character, as "12" and "13" do, and the few key names that recur in
  // every section, are spread over all the bits, of which the table uses the lowest.
  static std::size_t Spread(std::size_t hash) {
    std::uint64_t bits = hash;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::size_t>(bits ^ (bits >> 31));
  }

  std::vector<std::uint32_t> slots_;
};

// What one line means to a reader. The reader, the one-shot read and the writer all classify lines
// here, so that the writer updates exactly the key a later read will find.
struct Entry {
  enum class Kind { kNothing, kSection, kKey };
  Kind kind = Kind::kNothing;
  std::string_view name;
  std::string_view rawValue;
};

Entry Classify(std::string_view line) {
  const std::string_view text = Trimmed(line);
  if (text.empty() || text.front() == ';') return {};
  // The name ends at the first "]"; whatever follows, an author's note as often as not, is no
  // part of it.
  if (const std::size_t close = text.find(']'); text.front() == '[' && close != text.npos) {
    return {Entry::Kind::kSection, Trimmed(text.substr(1, close - 1)), {}};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  return {Entry::Kind::kKey, Trimmed(text.substr(0, equals)), text.substr(equals + 1)};
}

std::string_view CleanValue(std::string_view raw) {
  std::string_view value = Trimmed(raw);
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::string_view Cut(std::string_view value, ValueLength length) {
  if (length == ValueLength::kWhole) return value;
  return value.substr(0, std::min(value.size(), kMaxValueLength));
}

// Where the lines of Bytes end. The next CR and the next LF are each found with the library's
// search for one character, which looks at many bytes at a time, and kept until the walk passes
// them, so that a file of CRs alone is not searched for an LF from every line.
class LineEnds {
 public:
  explicit LineEnds(std::string_view bytes)
      : bytes_(bytes), nextCr_(Find('\r', 0)), nextLf_(Find('\n', 0)) {}

  // The first CR or LF at or after Start, or the size of the bytes.
  std::size_t After(std::size_t start) {
    if (nextCr_ < start) nextCr_ = Find('\r', start);
    if (nextLf_ < start) nextLf_ = Find('\n', start);
    return std::min(nextCr_, nextLf_);
  }

 private:
  std::size_t Find(char c, std::size_t start) const {
    return std::min(bytes_.find(c, start), bytes_.size());
  }

  std::string_view bytes_;
  std::size_t nextCr_;
  std::size_t nextLf_;
};

// Calls Visit(text, ending) for every line; a false answer stops the walk.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
  LineEnds ends(bytes);
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = ends.After(start);
    if (end == bytes.size()) {
      visit(bytes.substr(start), std::string_view());
      return;
    }
    std::size_t next = end + 1;
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    if (!visit(bytes.substr(start, end - start), bytes.substr(end, next - end))) return;
    start = next;
  }
}

// A text that would change the file's lines, rather than be one name or value on one line: a line
// break would start a line of its own (a new section hiding the real one), a NUL ends the text
// for a reader, "]" would end a section name early and "=" a key.
// One character searched for at a time: the library's search for either of two searches the two
// once for every byte of the text.
void CheckWritable(std::string_view text, std::string_view what, char separator) {
  if (text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos) {
    throw Error("A line break cannot be written into a profile " + std::string(what));
  }
  if (text.find('\0') != std::string_view::npos) {
    throw Error("A NUL character cannot be written into a profile " + std::string(what));
  }
  if (separator != '\0' && text.find(separator) != std::string_view::npos) {
    throw Error("\"" + std::string(1, separator) + "\" cannot be written into a profile " +
                std::string(what));
  }
}

std::optional<std::string> TryReadAll(const fs::path& file) {
  try {
    std::optional<std::string> bytes = files::ReadIfThere(file);
    if (!bytes) return std::nullopt;
    return Readable(std::move(*bytes));
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace

std::string Readable(std::string bytes) {
  if (!cp1251::IsUtf16Le(bytes)) return bytes;
  return cp1251::FromUnicode(cp1251::FromUtf16Le(bytes));
}

// Views into the reader's own copy of the bytes, in flat arrays: building the index allocates
// nothing per section, key or value.
struct ProfileReader::Index {
  struct Name {
    std::string_view text;
    std::size_t hash;

    explicit Name(std::string_view name) : text(name), hash(FoldedHash(name)) {}
    bool Is(const Name& other) const {
      return hash == other.hash && cp1251::SameText(text, other.text);
    }
  };
  struct Key {
    std::uint32_t section;  // the number of its section line
    Name name;
    std::string_view value;

    std::size_t Hash() const { return name.hash + section * 0x9E3779B97F4A7C15u; }
  };

  std::string bytes;
  std::vector<Name> sections;  // every section line, in order
  std::vector<Key> keys;       // every key line after a section line
  // Only the first section of a name and the first key of a name in it are ever read: the tables
  // hold only those.
  SlotTable sectionSlots;
  SlotTable keySlots;

  std::uint32_t FindSection(const Name& name) const {
    return sectionSlots.Find(name.hash, [&](std::uint32_t s) { return sections[s].Is(name); });
  }
  std::uint32_t FindKey(std::uint32_t section, const Name& name) const {
    const Key wanted{section, name, {}};
    return keySlots.Find(wanted.Hash(), [&](std::uint32_t k) {
      return keys[k].section == section && keys[k].name.Is(name);
    });
  }

  // The lines first, then the tables at their final size, so that they never grow.
  void Build() {
    // The line feeds bound the lines of all but files of CRs alone, for which the array grows;
    // counted with the library's search, which looks at many bytes at a time.
    std::size_t lineFeeds = 0;
    const std::string_view text = bytes;
    for (std::size_t at = text.find('\n'); at != text.npos; at = text.find('\n', at + 1)) {
      ++lineFeeds;
    }
    keys.reserve(lineFeeds + 1);
    ForEachLine(bytes, [&](std::string_view text, std::string_view) {
      const Entry entry = Classify(text);
      if (entry.kind == Entry::Kind::kSection) {
        sections.emplace_back(entry.name);
      } else if (entry.kind == Entry::Kind::kKey && !sections.empty()) {
        keys.push_back({static_cast<std::uint32_t>(sections.size() - 1), Name(entry.name),
                        CleanValue(entry.rawValue)});
      }
      return true;
    });
    sectionSlots = SlotTable(sections.size());
    std::vector<bool> first(sections.size());
    for (std::uint32_t s = 0; s < sections.size(); ++s) {
      first[s] = sectionSlots.AddNew(sections[s].hash, s, [&](std::uint32_t other) {
        return sections[other].Is(sections[s]);
      });
    }
    keySlots = SlotTable(keys.size());
    for (std::uint32_t k = 0; k < keys.size(); ++k) {
      if (!first[keys[k].section]) continue;
      keySlots.AddNew(keys[k].Hash(), k, [&](std::uint32_t other) {
        return keys[other].section == keys[k].section && keys[other].name.Is(keys[k].name);
      });
    }
  }
};

ProfileReader::ProfileReader() : index_(std::make_unique<Index>()) {}
ProfileReader::~ProfileReader() = default;
ProfileReader::ProfileReader(ProfileReader&&) noexcept = default;
ProfileReader& ProfileReader::operator=(ProfileReader&&) noexcept = default;

ProfileReader ProfileReader::FromBytes(std::string_view bytes) {
  return FromOwnBytes(Readable(std::string(bytes)));
}

ProfileReader ProfileReader::FromOwnBytes(std::string bytes) {
  ProfileReader reader;
  reader.index_->bytes = std::move(bytes);
  reader.index_->Build();
  return reader;
}

ProfileReader ProfileReader::FromFile(const fs::path& file) {
  std::optional<std::string> bytes = TryReadAll(file);
  return bytes ? FromOwnBytes(std::move(*bytes)) : ProfileReader();
}

ProfileReader::Section ProfileReader::FindSection(std::string_view section) const {
  if (!index_) return {nullptr, SlotTable::kNone};
  return {index_.get(), index_->FindSection(Index::Name(Trimmed(section)))};
}

std::string ProfileReader::Section::ReadString(std::string_view key, std::string_view defaultValue,
                                               ValueLength length) const {
  if (index_ == nullptr || number_ == SlotTable::kNone) return std::string(defaultValue);
  const std::uint32_t found = index_->FindKey(number_, Index::Name(Trimmed(key)));
  if (found == SlotTable::kNone) return std::string(defaultValue);
  return std::string(Cut(index_->keys[found].value, length));
}

std::string ProfileReader::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, ValueLength length) const {
  return FindSection(section).ReadString(key, defaultValue, length);
}

std::vector<std::string> ProfileReader::SectionNames() const {
  std::vector<std::string> names;
  if (!index_) return names;
  names.reserve(index_->sections.size());
  for (const Index::Name& name : index_->sections) names.emplace_back(name.text);
  return names;
}

std::string ReadProfileString(const fs::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
  const std::optional<std::string> bytes = TryReadAll(file);
  if (!bytes) return std::string(defaultValue);
  section = Trimmed(section);
  key = Trimmed(key);
  // One pass that stops at the answer: the first section of the name is the only one read.
  bool inside = false;
  std::optional<std::string_view> value;
  ForEachLine(*bytes, [&](std::string_view text, std::string_view) {
    const Entry entry = Classify(text);
    if (entry.kind == Entry::Kind::kSection) {
      if (inside) return false;
      inside = cp1251::SameText(entry.name, section);
    } else if (inside && entry.kind == Entry::Kind::kKey && cp1251::SameText(entry.name, key)) {
      value = Cut(CleanValue(entry.rawValue), ValueLength::kCut);
      return false;
    }
    return true;
  });
  return std::string(value ? *value : defaultValue);
}

// The file as a list of lines, each with its own line ending, so that untouched lines are written
// back byte for byte. A line views the file's bytes until it is written anew, and then its own
// text; the index views the same texts and points into the list, whose positions survive
// insertions.
struct ProfileWriter::Document {
  struct Line {
    std::string_view text;
    std::string_view ending;
    std::string written;

    void Rewrite(std::string newText) {
      written = std::move(newText);
      text = written;
    }
  };
  using Lines = std::list<Line>;
  struct Section {
    Lines::iterator last;  // the last non-blank line, after which a new key goes
    FoldedMap<Lines::iterator> keys;
  };

  std::string bytes;
  Lines lines;
  FoldedMap<Section> sections;
  std::deque<std::string> names;
  std::string_view newline = "\r\n";
  // Saving over an existing file we could not read would lose all of its other keys.
  bool unreadable = false;

  void Load(std::string content) {
    bytes = std::move(content);
    Section* current = nullptr;
    ForEachLine(bytes, [&](std::string_view text, std::string_view ending) {
      const auto line = lines.insert(lines.end(), Line{text, ending, {}});
      const Entry entry = Classify(text);
      if (entry.kind == Entry::Kind::kSection) {
        const auto [it, inserted] = sections.try_emplace(entry.name, Section{line, {}});
        current = inserted ? &it->second : nullptr;
        return true;
      }
      if (current == nullptr || Trimmed(text).empty()) return true;
      current->last = line;
      if (entry.kind == Entry::Kind::kKey) current->keys.try_emplace(entry.name, line);
      return true;
    });
    if (!lines.empty() && !lines.front().ending.empty()) newline = lines.front().ending;
  }

  void Write(std::string_view sectionName, std::string_view key, std::string_view value) {
    const auto found = sections.find(sectionName);
    if (found == sections.end()) {
      if (!lines.empty()) EndWithNewline(lines.back());
      NewLine(lines.end(), Joined("[", sectionName, "]"));
      const auto line = NewLine(lines.end(), KeyLine(key, value));
      Section& section = sections.try_emplace(Kept(sectionName), Section{line, {}}).first->second;
      section.keys.try_emplace(Kept(key), line);
      return;
    }
    Section& section = found->second;
    const auto existing = section.keys.find(key);
    if (existing != section.keys.end()) {
      // The key keeps the file's spelling of its name.
      existing->second->Rewrite(KeyLine(existing->first, value));
      return;
    }
    EndWithNewline(*section.last);
    section.last = NewLine(std::next(section.last), KeyLine(key, value));
    section.keys.try_emplace(Kept(key), section.last);
  }

  // Every line from each header of the section up to the next section's header: a second header
  // of the same name would otherwise be read as the section once the first is gone.
  bool Erase(std::string_view sectionName) {
    const auto found = sections.find(sectionName);
    if (found == sections.end()) return false;
    const std::string name(sectionName);
    sections.erase(found);
    bool inside = false;
    for (auto line = lines.begin(); line != lines.end();) {
      const Entry entry = Classify(line->text);
      if (entry.kind == Entry::Kind::kSection) inside = cp1251::SameText(entry.name, name);
      line = inside ? lines.erase(line) : std::next(line);
    }
    return true;
  }

  // A name the writer adds, kept for as long as the index views it.
  std::string_view Kept(std::string_view name) { return names.emplace_back(name); }

  Lines::iterator NewLine(Lines::iterator before, std::string text) {
    const auto line = lines.insert(before, Line{{}, newline, {}});
    line->Rewrite(std::move(text));
    return line;
  }

  // Only the file's last line can lack an ending; a line appended after it needs one.
  void EndWithNewline(Line& line) const {
    if (line.ending.empty()) line.ending = newline;
  }

  static std::string KeyLine(std::string_view key, std::string_view value) {
    return Joined(key, "=", value);
  }

  static std::string Joined(std::string_view a, std::string_view b, std::string_view c) {
    std::string text;
    text.reserve(a.size() + b.size() + c.size());
    text.append(a).append(b).append(c);
    return text;
  }
};

ProfileWriter::ProfileWriter(fs::path file, Start start)
    : file_(std::move(file)), document_(std::make_unique<Document>()) {
  if (start == Start::kEmpty) {
    document_->Load({});
    return;
  }
  try {
    files::Snapshot snapshot = files::ReadSnapshot(file_);
    started_ = snapshot.identity;
    document_->Load(Readable(std::move(snapshot.bytes)));
    return;
  } catch (const Error&) {
  }
  std::error_code error;
  // A folder is never read, and the save says why it cannot replace it.
  document_->unreadable = (fs::exists(file_, error) && !fs::is_directory(file_, error)) || error;
  document_->Load({});
}

ProfileWriter::ProfileWriter(fs::path file, std::string content)
    : file_(std::move(file)), document_(std::make_unique<Document>()), written_(!content.empty()) {
  document_->Load(Readable(std::move(content)));
}

ProfileWriter::~ProfileWriter() = default;

void ProfileWriter::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
  CheckWritable(section, "section name", ']');
  CheckWritable(key, "key", '=');
  // "[A" with the value "]" would be read back as the section "[A=]", ";A" as a comment.
  if (const std::string_view name = Trimmed(key);
      !name.empty() && (name[0] == '[' || name[0] == ';')) {
    throw Error("A profile key cannot begin with \"" + std::string(1, name[0]) + "\"");
  }
  CheckWritable(value, "value", '\0');
  document_->Write(Trimmed(section), Trimmed(key), value);
  written_ = true;
}

void ProfileWriter::EraseSection(std::string_view section) {
  if (document_->Erase(Trimmed(section))) written_ = true;
}

std::string ProfileWriter::Content() const {
  std::size_t size = 0;
  for (const Document::Line& line : document_->lines) size += line.text.size() + line.ending.size();
  std::string content;
  content.reserve(size);
  for (const Document::Line& line : document_->lines) content.append(line.text).append(line.ending);
  return content;
}

std::optional<files::Identity> ProfileWriter::Save(const std::optional<files::Identity>& expected,
                                                   save_file::FolderSyncs* later) {
  if (!written_) return std::nullopt;
  if (document_->unreadable) {
    throw Error(save_file::WriteFailure(
        file_, "файл не читается, и всё остальное в нём было бы потеряно"_cp));
  }
  const files::Identity identity = save_file::Replace(file_, Content(), expected, later);
  written_ = false;
  return identity;
}

}  // namespace profile
