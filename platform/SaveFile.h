#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Files the editor saves, replaced whole and at once, and the words a failed save is reported in.
namespace save_file {

// Target replaced by a file of Bytes at once, through a hidden temporary file beside it (see
// TemporaryPrefix), flushed and renamed over it: a reader sees the old content or the new, never a
// part, and a failure leaves the old file and no temporary one. The file keeps its mode and, where
// permitted, its owner; a link is followed, so that the file it names is the one replaced. A file
// we may not write (its mode says so) is not replaced, though its folder would allow it. Stale
// temporary files of the same target are removed first. Raises WriteFailure's message.
void Replace(const std::filesystem::path& file, std::string_view bytes);

// The beginning of the name of every temporary file that a save of File makes beside it:
// ".NAME.skaz-" followed by eight hexadecimal digits. No author names a module so.
std::string TemporaryPrefix(const std::filesystem::path& file);

// Removes the temporary files that a save of File left when it was killed: those of its name
// older than a minute, so that a save going on in another program keeps its own. Finding none, or
// failing to remove one, is no error.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Whether this process may write File, as a plain editor would judge: a missing file may be
// created when its folder may be written to, an existing one replaced when it may be written too.
bool MayWrite(const std::filesystem::path& file);

// The system's reason for Error (an errno value), in the interface's language.
std::string SystemReason(int error);

// «Не удалось записать «PATH»: REASON».
std::string WriteFailure(const std::filesystem::path& file, std::string_view reason);

}  // namespace save_file
