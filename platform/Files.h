#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reading for the loaders. Errors carry the system's reason in the interface's language.
namespace files {

// The largest file read: content is read whole, and a link to /dev/zero or a huge file must not
// take all the memory there is.
inline constexpr std::size_t kMaxFileSize = 64 * 1024 * 1024;

// The bytes of the file; raises «Не удалось открыть файл «PATH»: REASON» when it cannot be read.
// Only a regular file (links followed) of at most kMaxFileSize bytes can be: a folder gives the
// reason «это папка», a larger file «файл слишком велик», and a FIFO, a device or a socket the
// reason of a missing file, «нет такого файла». None of them blocks.
std::string ReadAll(const std::filesystem::path& path);
// The same, or none when there is no file at Path: for a file whose absence is no fault, such as
// a settings file not written yet, which is then known without an exception.
std::optional<std::string> ReadIfThere(const std::filesystem::path& path);

enum class Access { kRead, kWrite };
// The system's reason for Error (an errno value) in the interface's language, worded for a file
// being read or written; a rare reason keeps the system's own words.
std::string SystemReason(int error, Access access);

// Whether ReadAll would find a file to read: a folder, a missing file, a FIFO or a device, a file
// over kMaxFileSize or a malformed path gives false.
bool IsReadable(const std::filesystem::path& path);
// Whether the path is a regular file (links followed) that ReadAll refuses for its size alone.
bool IsTooLarge(const std::filesystem::path& path);

// The lines of a text: split at CR LF, CR or LF; a NUL byte ends the text; a final line ending
// adds no empty line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// What tells one content of a file from another, kept where the content itself is not: the file
// (its device and inode, which a save by rename changes), its size, its modification time and a
// hash of its bytes. A file that cannot be read has the identity of none, so that it differs from
// every file there is.
struct Identity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::uint64_t hash = 0;

  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const std::filesystem::path& path);
// The identity of the open file Fd whose whole content is Bytes; of none when it has no status.
Identity IdentityOfOpen(int fd, std::string_view bytes);

// What the file's status alone tells of its identity, without reading it: the hash is left 0. A
// file written since has another, short of a writer that keeps its size within one tick of the
// clock the file system stamps times by, or sets the time back.
Identity StatusOf(const std::filesystem::path& path);
// Identity's part that StatusOf gives, to compare the two.
Identity StatusPart(Identity identity);

// A file's bytes with the identity of the very file they were read from, so that a change made
// after the reading is told from the content read.
struct Snapshot {
  std::string bytes;
  Identity identity;
};
// As ReadAll, raising as it does.
Snapshot ReadSnapshot(const std::filesystem::path& path);

// The list-of-lines loader: ReadAll, then SplitLines.
std::vector<std::string> LoadLines(const std::filesystem::path& path);

}  // namespace files
