#include "platform/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace save_file {
namespace {

// A temporary file younger than this may belong to a save still going on in another program.
constexpr std::chrono::seconds kStaleAge{60};
constexpr std::size_t kRandomDigits = 8;

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kRandomDigits || !name.starts_with(prefix)) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A file beside Target that nobody else has: created here, or not at all. Until it is given the
// target's mode, only its owner may read it.
class TemporaryFile {
 public:
  TemporaryFile(const fs::path& target, mode_t mode) {
    std::random_device seed;
    std::mt19937 random(seed());
    const fs::path folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      char digits[kRandomDigits + 1];
      std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
      path_ = folder / (prefix + digits);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    error_ = fd_ >= 0 ? 0 : errno;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (error_ == 0 && !renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  // Why it could not be created, or 0.
  int error() const { return error_; }
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }
  bool RenameTo(const fs::path& target) {
    renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
    return renamed_;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  int error_ = 0;
  bool renamed_ = false;
};

bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// The file a link names, or the file itself.
std::optional<fs::path> Resolved(const fs::path& file, std::string& reason) {
  struct stat link {};
  if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return file;
  std::error_code error;
  fs::path target = fs::canonical(file, error);
  if (!error) return target;
  reason = SystemReason(error.value());
  return std::nullopt;
}

// Why the target cannot be replaced, or empty when it has been. The folder is synced after the
// rename, for without that a power cut may bring back the old file or none.
std::string ReplaceFile(const fs::path& file, std::string_view bytes) {
  std::string reason;
  const std::optional<fs::path> resolved = Resolved(file, reason);
  if (!resolved) return reason;
  const fs::path& target = *resolved;
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return SystemReason(errno);
  if (exists && S_ISDIR(existing.st_mode)) return SystemReason(EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) return std::string("это не обычный файл"_cp);
  // The folder would let us replace a file its mode forbids us to write; a plain editor would not.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return SystemReason(errno);
  }
  RemoveStaleTemporaries(target);

  TemporaryFile temporary(target, exists ? 0600 : 0666);
  if (temporary.fd() < 0) return SystemReason(temporary.error());
  if (exists) {
    // Not permitted unless we are root or the owner already; the group alone may still be ours.
    if (::fchown(temporary.fd(), existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(temporary.fd(), static_cast<uid_t>(-1), existing.st_gid);
    }
    // After fchown, which may clear the set-user and set-group bits.
    if (::fchmod(temporary.fd(), existing.st_mode & 07777) != 0) return SystemReason(errno);
  }
  if (!WriteWhole(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0 || !temporary.Close()) {
    return SystemReason(errno);
  }
  if (!temporary.RenameTo(target)) return SystemReason(errno);
  const int folderFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    // The new content is in place whatever the folder's sync says; a failure here cannot be
    // undone and is no reason to report the save as failed.
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return {};
}

}  // namespace

void Replace(const fs::path& file, std::string_view bytes) {
  const std::string reason = ReplaceFile(file, bytes);
  if (!reason.empty()) throw Error(WriteFailure(file, reason));
}

std::string TemporaryPrefix(const fs::path& file) {
  return "." + file.filename().string() + ".skaz-";
}

void RemoveStaleTemporaries(const fs::path& file) {
  std::string ignored;
  const std::optional<fs::path> target = Resolved(file, ignored);
  if (!target) return;
  const std::string prefix = TemporaryPrefix(*target);
  const auto now = std::chrono::system_clock::now();
  std::error_code error;
  for (fs::directory_iterator it(FolderOf(*target), error), end; !error && it != end;
       it.increment(error)) {
    if (!IsTemporaryName(it->path().filename().string(), prefix)) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    if (now - modified > kStaleAge) ::unlink(it->path().c_str());
  }
}

bool MayWrite(const fs::path& file) {
  std::error_code error;
  const fs::path target = fs::exists(file, error) ? fs::canonical(file, error) : file;
  if (error) return false;
  const bool exists = fs::exists(target, error);
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return ::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK, AT_EACCESS) == 0;
}

std::string SystemReason(int error) {
  switch (error) {
    case ENOSPC:
      return std::string("нет места на диске"_cp);
    case EDQUOT:
      return std::string("превышена дисковая квота"_cp);
    case EACCES:
    case EPERM:
      return std::string("нет прав на запись"_cp);
    case EROFS:
      return std::string("диск доступен только для чтения"_cp);
    case ENOENT:
      return std::string("нет такой папки"_cp);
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

std::string WriteFailure(const fs::path& file, std::string_view reason) {
  return std::string("Не удалось записать «"_cp) + paths::Display(file) + std::string("»: "_cp) +
         std::string(reason);
}

}  // namespace save_file
