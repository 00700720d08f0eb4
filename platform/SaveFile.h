#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"

// Files the programs write over, replaced whole and at once and never over another writer's
// change unasked, and the words a failed save is reported in.
namespace save_file {

// What the programs ask when Replace has found another writer's change, and its answers.
inline constexpr std::string_view kOverwriteQuestion =
    "Файл изменён другой программой после открытия. Перезаписать его?"_cp;
inline constexpr std::string_view kOverwrite = "Перезаписать"_cp;
inline constexpr std::string_view kCancel = "Отмена"_cp;

// Raised by Replace, which then has written nothing, when the file is no longer the one the
// caller last read or wrote: another program has changed it since.
class ChangedElsewhere : public Error {
 public:
  explicit ChangedElsewhere(const std::filesystem::path& file);
};

// The folders of the files replaced through it, each synced once when it ends, so that a run of
// saves into one folder waits for the disk once rather than once a file. Each file is flushed
// before its rename all the same: a crash before the end brings back a file's old content or its
// new one, never a part of either. The stale temporary files of the files replaced are removed
// when it ends too, each folder listed once for all of its files.
class FolderSyncs {
 public:
  FolderSyncs() = default;
  ~FolderSyncs();
  FolderSyncs(const FolderSyncs&) = delete;
  FolderSyncs& operator=(const FolderSyncs&) = delete;

  // The folder of Target, a file to be replaced, is cleaned of its stale temporary files.
  void Clean(const std::filesystem::path& target);
  // The folder of Target, a file replaced, is synced.
  void Sync(const std::filesystem::path& target);

 private:
  struct Folder {
    std::filesystem::path path;
    std::vector<std::string> prefixes;  // of the temporary files to remove, sorted
    bool synced = false;
  };
  Folder& Of(const std::filesystem::path& target);

  std::vector<Folder> folders_;
};

// Target replaced by a file of Bytes at once, through a hidden temporary file beside it (see
// TemporaryPrefix), flushed and renamed over it: a reader sees the old content or the new, never a
// part, and a failure leaves the old file and no temporary one. The file keeps its mode and, where
// permitted, its owner; a link is followed, so that the file it names is the one replaced. A file
// we may not write (its mode says so, for root too) is not replaced, though its folder would allow
// it. Stale temporary files of the same target are removed first (with Later given, when Later
// ends). Raises WriteFailure's message.
//
// Expected is the identity of the file as the caller last read or wrote it (that of none for a
// file that was not there), or none to write over whatever is there. It is compared with the file
// immediately before the rename, and the file the rename puts aside is compared once more, so that
// a writer that comes in between is seen too: ChangedElsewhere is raised, and the other writer's
// file is where it was. Returns the identity of the file written, taken from the temporary file
// itself: a writer that replaces the file after the rename is told from us by the next look.
//
// The folder is synced after the rename, or with Later given, when Later ends.
files::Identity Replace(const std::filesystem::path& file, std::string_view bytes,
                        const std::optional<files::Identity>& expected = std::nullopt,
                        FolderSyncs* later = nullptr);

// Called by every Replace with an expectation between its check and its rename, with the target's
// path: the place where another writer's race is put in a test. None by default.
void SetBeforeRename(std::function<void(const std::filesystem::path&)> hook);

// The beginning of the name of every temporary file that a save of File makes beside it:
// ".NAME.skaz-" followed by eight hexadecimal digits. No author names a module so.
std::string TemporaryPrefix(const std::filesystem::path& file);

// Removes the temporary files that a save of File left when it was killed: those of its name
// older than a minute, so that a save going on in another program keeps its own. Finding none, or
// failing to remove one, is no error.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Whether this process may write File, as a plain editor would judge: a missing file may be
// created when its folder may be written to, an existing one replaced when it may be written too,
// which for root means a write bit in its mode.
bool MayWrite(const std::filesystem::path& file);

// The system's reason for Error (an errno value), in the interface's language.
std::string SystemReason(int error);

// «Не удалось записать «PATH»: REASON».
std::string WriteFailure(const std::filesystem::path& file, std::string_view reason);

}  // namespace save_file
