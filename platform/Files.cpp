#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include <QString>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Paths.h"

namespace files {
namespace {

[[noreturn]] void RaiseOpenError(const std::filesystem::path& path, int error) {
  throw Error(std::string("Не удалось открыть файл «"_cp) + paths::Display(path) +
              std::string("»: "_cp) + SystemReason(error, Access::kRead));
}

// A descriptor that is closed however the reading ends. Opened without blocking, because a FIFO
// that an archive carried would otherwise wait in open() for a writer that never comes.
class FileHandle {
 public:
  // A name with a NUL byte in it is malformed: the system would open a shorter name instead.
  explicit FileHandle(const std::filesystem::path& path)
      : fd_(path.native().find('\0') == std::string::npos
                ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                : (errno = EINVAL, -1)) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Why an open file is no file to read, or 0. Only a regular file (the links to it followed by
// open) has an end that comes: a device or a FIFO may never end or never answer. The system's
// own reason is kept where it has one; a FIFO, a device or a socket, which it would read, is for
// the game as good as missing.
int Refusal(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return ENOENT;
  if (info.st_size > static_cast<off_t>(kMaxFileSize)) return EFBIG;
  return 0;
}

// A file's bytes are hashed in blocks of this size, so that a file can be hashed as it is read.
constexpr std::size_t kHashBlock = 64 * 1024;

// The hash of a file's bytes given in whole blocks of kHashBlock, the last one perhaps shorter.
class ContentHash {
 public:
  void Add(std::string_view block) {
    value_ = (value_ ^ std::hash<std::string_view>()(block)) * 0x100000001b3u;
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

// A file's identity by its status, its hash left 0.
Identity FromStatus(const struct stat& info) {
  Identity identity;
  identity.exists = true;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::uintmax_t>(info.st_size);
  identity.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                      static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return identity;
}

// The open file's status, or the system's reason for having none.
int Status(int fd, struct stat& info) {
  return ::fstat(fd, &info) == 0 ? 0 : errno;
}

}  // namespace

namespace {

// The bytes of the open File of Path.
std::string ReadOpen(const FileHandle& file, const std::filesystem::path& path) {
  if (file.fd() < 0) RaiseOpenError(path, errno);
  struct stat info {};
  if (const int error = Status(file.fd(), info)) RaiseOpenError(path, error);
  if (const int refusal = Refusal(info)) RaiseOpenError(path, refusal);
  // Read straight into a string of the size fstat gave, and one byte more, so that the end is met
  // without growing it. That size may be stale (a growing file) or meaningless (files of /proc
  // say 0), so a string that fills grows, up to one byte beyond the limit.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > kMaxFileSize) RaiseOpenError(path, EFBIG);
      bytes.resize(std::min(std::max<std::size_t>(filled * 2, 4096), kMaxFileSize + 1));
    }
    const ssize_t count = ::read(file.fd(), bytes.data() + filled, bytes.size() - filled);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      RaiseOpenError(path, errno);
    }
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

Snapshot ReadSnapshot(const std::filesystem::path& path) {
  const FileHandle file(path);
  std::string bytes = ReadOpen(file, path);
  Identity identity = IdentityOfOpen(file.fd(), bytes);
  return {std::move(bytes), identity};
}

// Without the identity, whose hash of the bytes costs as much as a parse of a large module.
std::string ReadAll(const std::filesystem::path& path) {
  return ReadOpen(FileHandle(path), path);
}

std::optional<std::string> ReadIfThere(const std::filesystem::path& path) {
  const FileHandle file(path);
  if (file.fd() < 0 && errno == ENOENT) return std::nullopt;
  return ReadOpen(file, path);
}

bool IsReadable(const std::filesystem::path& path) {
  FileHandle file(path);
  struct stat info {};
  return file.fd() >= 0 && Status(file.fd(), info) == 0 && Refusal(info) == 0;
}

bool IsTooLarge(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size > static_cast<off_t>(kMaxFileSize);
}

std::vector<std::string> SplitLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// Read a block at a time into one buffer, rather than whole into a string made for it: the
// identity is looked at before and after every save, and a large module's copy cost more than
// hashing it.
Identity IdentityOf(const std::filesystem::path& path) {
  FileHandle file(path);
  struct stat info {};
  if (file.fd() < 0 || Status(file.fd(), info) != 0 || Refusal(info) != 0) return {};
  const std::unique_ptr<char[]> block(new char[kHashBlock]);
  ContentHash hash;
  std::uintmax_t size = 0;
  for (;;) {
    std::size_t filled = 0;
    while (filled < kHashBlock) {
      const ssize_t count = ::read(file.fd(), block.get() + filled, kHashBlock - filled);
      if (count == 0) break;
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return {};
      filled += static_cast<std::size_t>(count);
    }
    if (filled > 0) hash.Add({block.get(), filled});
    size += filled;
    if (size > kMaxFileSize) return {};
    if (filled < kHashBlock) break;
  }
  if (Status(file.fd(), info) != 0) return {};
  Identity identity = FromStatus(info);
  identity.size = size;
  identity.hash = hash.value();
  return identity;
}

Identity IdentityOfOpen(int fd, std::string_view bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  Identity identity = FromStatus(info);
  identity.size = bytes.size();
  ContentHash hash;
  for (std::size_t at = 0; at < bytes.size(); at += kHashBlock) {
    hash.Add(bytes.substr(at, kHashBlock));
  }
  identity.hash = hash.value();
  return identity;
}

Identity StatusOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return FromStatus(info);
}

Identity StatusPart(Identity identity) {
  identity.hash = 0;
  return identity;
}

std::vector<std::string> LoadLines(const std::filesystem::path& path) {
  return SplitLines(ReadAll(path));
}

std::string SystemReason(int error, Access access) {
  switch (error) {
    case ENOSPC:
      return std::string("нет места на диске"_cp);
    case EDQUOT:
      return std::string("превышена дисковая квота"_cp);
    case EACCES:
    case EPERM:
      return access == Access::kRead ? std::string("нет прав на чтение"_cp)
                                     : std::string("нет прав на запись"_cp);
    case EROFS:
      return std::string("диск доступен только для чтения"_cp);
    case ENOENT:
      // A file read is missing itself; a file written lacks the folder it goes into.
      return access == Access::kRead ? std::string("нет такого файла"_cp)
                                     : std::string("нет такой папки"_cp);
    case ENOTDIR:
      return std::string("часть пути не папка"_cp);
    case EISDIR:
      return std::string("это папка"_cp);
    case EIO:
      return std::string("ошибка ввода-вывода"_cp);
    case EFBIG:
      return std::string("файл слишком велик"_cp);
    case ENAMETOOLONG:
      return std::string("слишком длинное имя"_cp);
    case ELOOP:
      return std::string("слишком много символических ссылок"_cp);
    case EBUSY:
    case ETXTBSY:
      return std::string("файл занят"_cp);
    default:
      // A rare reason, in the words the system has for it.
      return cp1251::FromUnicode(QString::fromLocal8Bit(std::strerror(error)));
  }
}

}  // namespace files
