#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace save_file {
class FolderSyncs;
}

// Profile (INI) files as the Windows profile functions read and write them: "[Section]" lines
// (whatever follows the "]" ignored), "Key=Value" lines, names matched without regard to letter
// case (Cyrillic included), blanks around a value dropped, one pair of matching quotes around a
// value dropped, values cut to 2047 characters (unless asked for whole), lines ending at CR LF, CR
// or LF. Texts are cp1251; a file in UTF-16 LE is read converted to it, and written back in it.
namespace profile {

// The bytes of a profile as the profile functions read them: UTF-16 LE after its byte order
// mark converted to the code page (a letter it lacks as "?"), anything else as it is. A UTF-8
// byte order mark stays, so that it spoils the first line.
std::string Readable(std::string bytes);

// The longest value a read returns; the rest of a longer value is lost.
inline constexpr std::size_t kMaxValueLength = 2047;

// Whether a read cuts a value to kMaxValueLength, as the game reads it, or gives it whole, as the
// editor must so that a save writes back what it read.
enum class ValueLength { kCut, kWhole };

// A profile parsed once, for many reads: loading a module asks one file for over a thousand keys.
class ProfileReader {
 public:
  ProfileReader();
  ~ProfileReader();
  ProfileReader(ProfileReader&&) noexcept;
  ProfileReader& operator=(ProfileReader&&) noexcept;

  static ProfileReader FromBytes(std::string_view bytes);
  // A missing or unreadable file reads as a file without sections.
  static ProfileReader FromFile(const std::filesystem::path& file);

  struct Index;

  // A section found once for the reads of several of its keys, as a module's line has five; of no
  // section when the file lacks it. Valid while its reader is.
  class Section {
   public:
    // The value of Key, or Default when the section or the key is missing.
    std::string ReadString(std::string_view key, std::string_view defaultValue,
                           ValueLength length = ValueLength::kCut) const;
    // The value of Key as it stands in the reader's bytes, or none when the section or the key is
    // missing. Valid while its reader is.
    std::optional<std::string_view> View(std::string_view key,
                                         ValueLength length = ValueLength::kCut) const;

   private:
    friend class ProfileReader;
    Section(const Index* index, std::uint32_t number) : index_(index), number_(number) {}
    const Index* index_;
    std::uint32_t number_;
  };

  // The first section of the name, as the profile functions read only that one.
  Section FindSection(std::string_view section) const;
  // The value of Key in Section, or Default when the section or the key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue,
                         ValueLength length = ValueLength::kCut) const;
  // The name of every section line, in the order of the file, repeated ones included.
  std::vector<std::string> SectionNames() const;

 private:
  friend class ProfileWriter;
  // Keeps the bytes themselves, for the index views them.
  static ProfileReader FromOwnBytes(std::string bytes);
  std::unique_ptr<Index> index_;
};

// One read that opens the file, reads the value and closes the file again, so that every read
// sees the file's content of that moment.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// Writes keys into a profile file. An existing key is updated in place (its first occurrence in
// its section), a new key is appended at the end of its section, a new section at the end of the
// file; every other byte of the file stays as it was. The writes of one save are collected and
// the file is replaced at once by Save, so that a failed save never leaves a half-written file.
class ProfileWriter {
 public:
  enum class Start { kFromFile, kEmpty };

  // Starts from the file's current content (a missing file starts empty), or with kEmpty from
  // nothing, so that Save replaces the whole file with what was written.
  explicit ProfileWriter(std::filesystem::path file, Start start = Start::kFromFile);
  // Starts from Content as though File held it, and saves it even when nothing is written into
  // it: Save As copies a module into another file so, and a file read in another encoding is
  // saved whole in the code page.
  ProfileWriter(std::filesystem::path file, std::string content);
  // Starts from the bytes Content was read from, as though File held them, without parsing them
  // again: a replace in many modules reads each one's lines and writes into it. Saves only what
  // is written.
  ProfileWriter(std::filesystem::path file, ProfileReader content);
  ~ProfileWriter();

  // Raises, and changes nothing, for a text that would not stay one name or value on one line:
  // "A line break cannot be written into a profile value" (or "section name", "key"),
  // "A NUL character cannot be written into a profile ...", "\"]\" cannot be written into a
  // profile section name", "\"=\" cannot be written into a profile key", and for a key a later
  // read would take for a section or a comment, "A profile key cannot begin with \"[\"" (or ";").
  // A caller that lets the error pass never reaches its Save, so nothing of that save is written.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Removes the section with all its keys, and the blank and comment lines up to the next section;
  // a section the file lacks leaves it as it is.
  void EraseSection(std::string_view section);

  // The content the file will have after Save.
  std::string Content() const;
  // The identity of the file this writer started from: of none when it started from nothing or
  // from content given.
  const files::Identity& Started() const { return started_; }

  // Replaces the file with Content() at once, as save_file::Replace does, over the file Expected
  // only when one is given, and returns the identity of the file written. Does nothing when
  // nothing was written, so that no file is created, and returns none. Raises «Не удалось записать
  // «PATH»: REASON» when the file cannot be written, or could not be read (a save would lose the
  // rest of it); the file is then unchanged.
  // With Later, the folder's sync is left to it.
  std::optional<files::Identity> Save(const std::optional<files::Identity>& expected = std::nullopt,
                                      save_file::FolderSyncs* later = nullptr);

 private:
  struct Document;
  void Begin(ProfileReader content);

  std::filesystem::path file_;
  std::unique_ptr<Document> document_;
  bool written_ = false;
  files::Identity started_;
};

}  // namespace profile
