#include "platform/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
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

// The prefix of Name when it is a temporary file's, whatever its target; empty otherwise.
std::string_view TemporaryPrefixOf(std::string_view name) {
  if (name.size() <= kRandomDigits) return {};
  for (std::size_t i = name.size() - kRandomDigits; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  }
  return name.substr(0, name.size() - kRandomDigits);
}

// The temporary files in Folder of the targets that Prefixes (sorted) name, older than a save
// takes: their names are read as the system gives them, and only a name of ours is made a path,
// for a replace in all modules saves every module of a folder.
void RemoveStale(const fs::path& folder, const std::vector<std::string>& prefixes) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
  if (!listing) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name(entry->d_name);
    const std::string_view prefix = TemporaryPrefixOf(name);
    if (prefix.empty() || !std::binary_search(prefixes.begin(), prefixes.end(), prefix)) continue;
    const fs::path path = folder / name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    if (now - modified > kStaleAge) ::unlink(path.c_str());
  }
}

// A file beside Target that nobody else has: created here, or not at all. Until it is given the
// target's mode, only its owner may read it. Whatever its path holds at the end, unless renamed or
// kept, is removed: our file, or the old one an exchange put there.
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
    if (error_ == 0 && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // Why it could not be created, or 0.
  int error() const { return error_; }
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }
  // Over whatever Target is, or with Flags of renameat2 only as they allow.
  bool RenameTo(const fs::path& target, unsigned flags = 0) {
    const int done = flags == 0
                         ? ::rename(path_.c_str(), target.c_str())
                         : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), flags);
    kept_ = done == 0 && (flags & RENAME_EXCHANGE) == 0;
    return done == 0;
  }
  // What the path holds stays: another writer's file that could not be put back.
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  int fd_ = -1;
  int error_ = 0;
  bool kept_ = false;
};

std::function<void(const fs::path&)>& BeforeRenameHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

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

// Why this process may not write the existing File, or 0. Root passes every access() check, so
// for root the file's own mode decides: without a write bit it is read-only for everybody.
int WriteRefusal(const fs::path& file, const struct stat& info) {
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return ::geteuid() == 0 && (info.st_mode & 0222) == 0 ? EACCES : 0;
}

// The rename's flags where a file system lacks them: a plain rename, without the second look.
bool Unsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// What a Replace came to.
struct Outcome {
  std::string reason;  // why nothing was written; empty when it was, or when Changed
  bool changed = false;
  files::Identity written;
};

// Puts the temporary file in Target's place, over the file Expected only: a file not there is
// created only while it is not, and one that was is exchanged with ours, so that the file put
// aside can be looked at once more and put back when another writer came in. Returns errno, or 0
// with Changed set when the file is another writer's.
int PutInPlace(TemporaryFile& temporary, const fs::path& target,
               const std::optional<files::Identity>& expected, bool& changed) {
  if (!expected) return temporary.RenameTo(target) ? 0 : errno;
  // The status tells at a glance most changes; the file put aside is read once the rename is done,
  // and its bytes tell the rest.
  if (files::StatusOf(target) != files::StatusPart(*expected)) {
    changed = true;
    return 0;
  }
  // A copy, so that a hook may take itself away.
  if (const auto hook = BeforeRenameHook()) hook(target);
  const unsigned flags = expected->exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
  if (!temporary.RenameTo(target, flags)) {
    const int error = errno;
    if (Unsupported(error)) return temporary.RenameTo(target) ? 0 : errno;
    changed = error == EEXIST || error == ENOENT;
    return changed ? 0 : error;
  }
  if (!expected->exists || files::IdentityOf(temporary.path()) == *expected) return 0;
  changed = true;
  if (temporary.RenameTo(target, RENAME_EXCHANGE)) return 0;
  // Ours stays in place; theirs is kept beside it rather than removed.
  temporary.Keep();
  return errno;
}

// The folder is synced after the rename, for without that a power cut may bring back the old file
// or none.
void SyncFolder(const fs::path& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  // The new content is in place whatever the folder's sync says; a failure here cannot be undone
  // and is no reason to report the save as failed.
  ::fsync(folderFd);
  ::close(folderFd);
}

Outcome ReplaceFile(const fs::path& file, std::string_view bytes,
                    const std::optional<files::Identity>& expected, FolderSyncs* later) {
  Outcome outcome;
  const std::optional<fs::path> resolved = Resolved(file, outcome.reason);
  if (!resolved) return outcome;
  const fs::path& target = *resolved;
  const auto fail = [&](int error) {
    outcome.reason = SystemReason(error);
    return outcome;
  };
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists && S_ISDIR(existing.st_mode)) return fail(EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) {
    outcome.reason = std::string("это не обычный файл"_cp);
    return outcome;
  }
  // The folder would let us replace a file its mode forbids us to write; a plain editor would not.
  if (exists) {
    if (const int refusal = WriteRefusal(target, existing)) return fail(refusal);
  }
  if (later != nullptr) {
    later->Clean(target);
  } else {
    RemoveStaleTemporaries(target);
  }

  TemporaryFile temporary(target, exists ? 0600 : 0666);
  if (temporary.fd() < 0) return fail(temporary.error());
  if (exists) {
    // Not permitted unless we are root or the owner already; the group alone may still be ours.
    if (::fchown(temporary.fd(), existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(temporary.fd(), static_cast<uid_t>(-1), existing.st_gid);
    }
    // After fchown, which may clear the set-user and set-group bits.
    if (::fchmod(temporary.fd(), existing.st_mode & 07777) != 0) return fail(errno);
  }
  if (!WriteWhole(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0) return fail(errno);
  outcome.written = files::IdentityOfOpen(temporary.fd(), bytes);
  if (!temporary.Close()) return fail(errno);
  if (const int error = PutInPlace(temporary, target, expected, outcome.changed)) {
    return fail(error);
  }
  if (outcome.changed) return outcome;
  if (later != nullptr) {
    later->Sync(target);
  } else {
    SyncFolder(FolderOf(target));
  }
  return outcome;
}

}  // namespace

ChangedElsewhere::ChangedElsewhere(const fs::path& file)
    : Error(std::string("Файл «"_cp) + paths::Display(file) +
            std::string("» изменён другой программой после открытия"_cp)) {}

FolderSyncs::~FolderSyncs() {
  for (const Folder& folder : folders_) {
    RemoveStale(folder.path, folder.prefixes);
    if (folder.synced) SyncFolder(folder.path);
  }
}

FolderSyncs::Folder& FolderSyncs::Of(const fs::path& target) {
  const fs::path folder = FolderOf(target);
  const auto found = std::find_if(folders_.begin(), folders_.end(),
                                  [&](const Folder& known) { return known.path == folder; });
  return found != folders_.end() ? *found : folders_.emplace_back(Folder{folder, {}, false});
}

void FolderSyncs::Clean(const fs::path& target) {
  std::vector<std::string>& prefixes = Of(target).prefixes;
  std::string prefix = TemporaryPrefix(target);
  const auto at = std::lower_bound(prefixes.begin(), prefixes.end(), prefix);
  if (at == prefixes.end() || *at != prefix) prefixes.insert(at, std::move(prefix));
}

void FolderSyncs::Sync(const fs::path& target) {
  Of(target).synced = true;
}

files::Identity Replace(const fs::path& file, std::string_view bytes,
                        const std::optional<files::Identity>& expected, FolderSyncs* later) {
  const Outcome outcome = ReplaceFile(file, bytes, expected, later);
  if (outcome.changed) throw ChangedElsewhere(file);
  if (!outcome.reason.empty()) throw Error(WriteFailure(file, outcome.reason));
  return outcome.written;
}

void SetBeforeRename(std::function<void(const fs::path&)> hook) {
  BeforeRenameHook() = std::move(hook);
}

std::string TemporaryPrefix(const fs::path& file) {
  return "." + file.filename().string() + ".skaz-";
}

void RemoveStaleTemporaries(const fs::path& file) {
  std::string ignored;
  const std::optional<fs::path> target = Resolved(file, ignored);
  if (target) RemoveStale(FolderOf(*target), {TemporaryPrefix(*target)});
}

bool MayWrite(const fs::path& file) {
  std::error_code error;
  const fs::path target = fs::exists(file, error) ? fs::canonical(file, error) : file;
  if (error) return false;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && WriteRefusal(target, info) != 0) return false;
  return ::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK, AT_EACCESS) == 0;
}

std::string SystemReason(int error) {
  return files::SystemReason(error, files::Access::kWrite);
}

std::string WriteFailure(const fs::path& file, std::string_view reason) {
  return std::string("Не удалось записать «"_cp) + paths::Display(file) + std::string("»: "_cp) +
         std::string(reason);
}

}  // namespace save_file
