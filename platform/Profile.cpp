#include "platform/Profile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <map>
#include <memory_resource>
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
using FoldedMap = std::pmr::unordered_map<std::string_view, Value, FoldedHasher, FoldedEqual>;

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
  // A name, and many a value, is a few bytes: looked at byte by byte, without calling the search.
  constexpr std::size_t kShort = 32;
  if (text.size() <= kShort && std::none_of(text.begin(), text.end(), [separator](char c) {
        return c == '\r' || c == '\n' || c == '\0' || c == separator;
      })) {
    return;
  }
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
// nothing per section, key or value. The writer edits the file by the same index, so that it
// updates exactly the key a later read finds, and a module parsed once serves both.
struct ProfileReader::Index {
  struct Name {
    std::string_view text;
    std::size_t hash;

    explicit Name(std::string_view name) : text(name), hash(FoldedHash(name)) {}
    bool Is(const Name& other) const {
      return hash == other.hash && cp1251::SameText(text, other.text);
    }
  };
  struct Section {
    Name name;
    std::string_view header;  // the whole line, without its ending
    // Its last line that is not blank, with its ending, after which a new key goes.
    std::string_view last;
  };
  struct Key {
    std::uint32_t section;  // the number of its section line
    Name name;
    std::string_view value;
    std::string_view line;  // the whole line, without its ending

    std::size_t Hash() const { return name.hash + section * 0x9E3779B97F4A7C15u; }
  };

  std::string bytes;
  std::vector<Section> sections;  // every section line, in order
  std::vector<Key> keys;          // every key line after a section line
  // Only the first section of a name and the first key of a name in it are ever read: the tables
  // hold only those.
  SlotTable sectionSlots;
  SlotTable keySlots;
  // The first line's ending, which the lines a writer adds take.
  std::string_view newline = "\r\n";

  std::uint32_t FindSection(const Name& name) const {
    return sectionSlots.Find(name.hash, [&](std::uint32_t s) { return sections[s].name.Is(name); });
  }
  std::uint32_t FindKey(std::uint32_t section, const Name& name) const {
    const Key wanted{section, name, {}, {}};
    return keySlots.Find(wanted.Hash(), [&](std::uint32_t k) {
      return keys[k].section == section && keys[k].name.Is(name);
    });
  }

  // Where View, a view into the bytes, begins and ends in them.
  std::size_t OffsetOf(std::string_view view) const {
    return static_cast<std::size_t>(view.data() - bytes.data());
  }
  std::size_t EndOf(std::string_view view) const { return OffsetOf(view) + view.size(); }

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
    bool first = true;
    ForEachLine(bytes, [&](std::string_view line, std::string_view ending) {
      if (std::exchange(first, false) && !ending.empty()) newline = ending;
      const std::string_view ended(line.data(), line.size() + ending.size());
      const Entry entry = Classify(line);
      if (entry.kind == Entry::Kind::kSection) {
        sections.push_back({Name(entry.name), line, ended});
        return true;
      }
      if (sections.empty() || Trimmed(line).empty()) return true;
      sections.back().last = ended;
      if (entry.kind == Entry::Kind::kKey) {
        keys.push_back({static_cast<std::uint32_t>(sections.size() - 1), Name(entry.name),
                        CleanValue(entry.rawValue), line});
      }
      return true;
    });
    sectionSlots = SlotTable(sections.size());
    std::vector<bool> firstOfName(sections.size());
    for (std::uint32_t s = 0; s < sections.size(); ++s) {
      firstOfName[s] = sectionSlots.AddNew(sections[s].name.hash, s, [&](std::uint32_t other) {
        return sections[other].name.Is(sections[s].name);
      });
    }
    keySlots = SlotTable(keys.size());
    for (std::uint32_t k = 0; k < keys.size(); ++k) {
      if (!firstOfName[keys[k].section]) continue;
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

std::optional<std::string_view> ProfileReader::Section::View(std::string_view key,
                                                             ValueLength length) const {
  if (index_ == nullptr || number_ == SlotTable::kNone) return std::nullopt;
  const std::uint32_t found = index_->FindKey(number_, Index::Name(Trimmed(key)));
  if (found == SlotTable::kNone) return std::nullopt;
  return Cut(index_->keys[found].value, length);
}

std::string ProfileReader::Section::ReadString(std::string_view key, std::string_view defaultValue,
                                               ValueLength length) const {
  return std::string(View(key, length).value_or(defaultValue));
}

std::string ProfileReader::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, ValueLength length) const {
  return FindSection(section).ReadString(key, defaultValue, length);
}

std::vector<std::string> ProfileReader::SectionNames() const {
  std::vector<std::string> names;
  if (!index_) return names;
  names.reserve(index_->sections.size());
  for (const Index::Section& section : index_->sections) names.emplace_back(section.name.text);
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

// The file's bytes and their index, and what the writes changed: key lines rewritten, lines added
// after a section's last line, sections added at the end, sections erased. Untouched bytes are
// copied back as they are, so that a save of one key parses the file once and copies the rest.
struct ProfileWriter::Document {
  // Lines the writer adds, as one section's keys: after an existing section's last line, or a new
  // section at the end.
  struct Added {
    std::string_view name;  // a new section's, as first written
    std::deque<std::string> lines;
    FoldedMap<std::size_t> keys;  // a key's line in Lines
    bool erased = false;
  };

  explicit Document(std::unique_ptr<ProfileReader::Index> from) : index(std::move(from)) {}

  std::unique_ptr<ProfileReader::Index> index;
  // The added sections' key tables are taken from one arena and given back at once: a save of a
  // new module makes hundreds of them.
  std::pmr::monotonic_buffer_resource arena;
  std::map<std::uint32_t, std::string> rewritten;  // by key, the new text of its line
  std::map<std::uint32_t, Added> appended;         // by section, the keys added after its last line
  std::deque<Added> added;                         // new sections, in the order written
  FoldedMap<std::size_t> addedByName{&arena};      // a new section's place in Added
  std::vector<bool> erased;                        // by section: its lines are gone
  std::deque<std::string> names;
  // Saving over an existing file we could not read would lose all of its other keys.
  bool unreadable = false;

  using Index = ProfileReader::Index;

  void Write(std::string_view sectionName, std::string_view key, std::string_view value) {
    const std::uint32_t section = index->FindSection(Index::Name(sectionName));
    if (section != SlotTable::kNone && !erased[section]) {
      const std::uint32_t found = index->FindKey(section, Index::Name(key));
      if (found != SlotTable::kNone) {
        Rewrite(found, value);
        return;
      }
      auto at = appended.find(section);
      if (at == appended.end()) at = appended.emplace(section, NewAdded({})).first;
      Add(at->second, key, value);
      return;
    }
    auto at = addedByName.find(sectionName);
    if (at == addedByName.end()) {
      added.push_back(NewAdded(Kept(sectionName)));
      at = addedByName.emplace(added.back().name, added.size() - 1).first;
    }
    Add(added[at->second], key, value);
  }

  // The key keeps the file's spelling of its name. A line that already says so is left as it is:
  // a save rewrites every key, and most of them unchanged.
  void Rewrite(std::uint32_t key, std::string_view value) {
    const Index::Key& line = index->keys[key];
    if (IsKeyLine(line.line, line.name.text, value)) {
      rewritten.erase(key);
    } else {
      rewritten.insert_or_assign(key, KeyLine(line.name.text, value));
    }
  }

  void Add(Added& section, std::string_view key, std::string_view value) {
    const auto found = section.keys.find(key);
    if (found != section.keys.end()) {
      section.lines[found->second] = KeyLine(found->first, value);
      return;
    }
    section.lines.push_back(KeyLine(key, value));
    section.keys.emplace(Kept(key), section.lines.size() - 1);
  }

  // Every line from each header of the section up to the next section's header: a second header
  // of the same name would otherwise be read as the section once the first is gone.
  bool Erase(std::string_view sectionName) {
    const Index::Name name(sectionName);
    const std::uint32_t section = index->FindSection(name);
    if (section != SlotTable::kNone && !erased[section]) {
      for (std::size_t s = 0; s < index->sections.size(); ++s) {
        if (index->sections[s].name.Is(name)) erased[s] = true;
      }
      appended.erase(section);
      return true;
    }
    const auto found = addedByName.find(sectionName);
    if (found == addedByName.end()) return false;
    added[found->second].erased = true;
    addedByName.erase(found);
    return true;
  }

  Added NewAdded(std::string_view name) { return Added{name, {}, FoldedMap<std::size_t>(&arena)}; }

  // A name the writer adds, kept for as long as the tables view it.
  std::string_view Kept(std::string_view name) { return names.emplace_back(name); }

  std::string Content() const;

  static bool IsKeyLine(std::string_view text, std::string_view key, std::string_view value) {
    return text.size() == key.size() + 1 + value.size() && text.starts_with(key) &&
           text[key.size()] == '=' && text.ends_with(value);
  }

  static std::string KeyLine(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append("=").append(value);
    return text;
  }
};

namespace {

// A change of the bytes from From to To: the text put there, or the lines added at From.
struct Edit {
  std::size_t from;
  std::size_t to;
  std::string_view text;
  const std::deque<std::string>* lines = nullptr;
};

}  // namespace

std::string ProfileWriter::Document::Content() const {
  const std::string_view bytes = index->bytes;
  std::vector<Edit> edits;
  edits.reserve(rewritten.size() + appended.size() + 2);
  for (const auto& [key, text] : rewritten) {
    const Index::Key& line = index->keys[key];
    edits.push_back({index->OffsetOf(line.line), index->EndOf(line.line), text});
  }
  // The lines added go before the blank lines that end a section.
  for (const auto& [section, lines] : appended) {
    const std::size_t after = index->EndOf(index->sections[section].last);
    edits.push_back({after, after, {}, &lines.lines});
  }
  for (std::size_t s = 0; s < index->sections.size(); ++s) {
    if (!erased[s]) continue;
    const std::size_t end = s + 1 < index->sections.size()
                                ? index->OffsetOf(index->sections[s + 1].header)
                                : bytes.size();
    edits.push_back({index->OffsetOf(index->sections[s].header), end, {}});
  }
  // Lines added at a place go before whatever is rewritten or erased from it.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return a.from != b.from ? a.from < b.from : a.lines != nullptr && b.lines == nullptr;
  });
  std::string content;
  content.reserve(bytes.size() + bytes.size() / 8);
  // Only the file's last line can lack an ending; a line added after it needs one.
  const auto endLastLine = [&] {
    if (!content.empty() && content.back() != '\r' && content.back() != '\n') {
      content.append(index->newline);
    }
  };
  const auto addLines = [&](const std::deque<std::string>& lines) {
    endLastLine();
    for (const std::string& line : lines) content.append(line).append(index->newline);
  };
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    // A key rewritten in a section erased since.
    if (edit.from < copied) continue;
    content.append(bytes.substr(copied, edit.from - copied));
    if (edit.lines != nullptr) {
      addLines(*edit.lines);
    } else {
      content.append(edit.text);
    }
    copied = edit.to;
  }
  content.append(bytes.substr(copied));
  for (const Added& section : added) {
    if (section.erased) continue;
    endLastLine();
    content.append("[").append(section.name).append("]").append(index->newline);
    addLines(section.lines);
  }
  return content;
}

ProfileWriter::ProfileWriter(fs::path file, Start start) : file_(std::move(file)) {
  if (start == Start::kEmpty) {
    Begin(ProfileReader());
    return;
  }
  try {
    files::Snapshot snapshot = files::ReadSnapshot(file_);
    started_ = snapshot.identity;
    Begin(ProfileReader::FromOwnBytes(Readable(std::move(snapshot.bytes))));
    return;
  } catch (const Error&) {
  }
  Begin(ProfileReader());
  std::error_code error;
  // A folder is never read, and the save says why it cannot replace it.
  document_->unreadable = (fs::exists(file_, error) && !fs::is_directory(file_, error)) || error;
}

ProfileWriter::ProfileWriter(fs::path file, std::string content)
    : file_(std::move(file)), written_(!content.empty()) {
  Begin(ProfileReader::FromOwnBytes(Readable(std::move(content))));
}

ProfileWriter::ProfileWriter(fs::path file, ProfileReader content) : file_(std::move(file)) {
  Begin(std::move(content));
}

void ProfileWriter::Begin(ProfileReader content) {
  document_ = std::make_unique<Document>(std::move(content.index_));
  document_->erased.resize(document_->index->sections.size());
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
  return document_->Content();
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
