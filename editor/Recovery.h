#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

// The unsaved changes of a module kept where a crash, a power cut or a kill cannot take them: a
// recovery file in $XDG_STATE_HOME/skaz/recovery/ (~/.local/state when unset) for each module,
// holding the module's path, the time it was written, the module's file as the changes were made
// on it, and the module as a save would write it.
namespace recovery {

struct Snapshot {
  std::filesystem::path module;  // empty for a module never saved
  std::string time;              // cp1251, local time as "22.12.2026 09:45"
  std::string content;           // the module file's bytes
  // The file the changes were made on, as the editor knew it; unknown in a recovery file of an
  // earlier version.
  std::optional<files::Identity> known;
};

std::filesystem::path Folder();
// The recovery file of Module; a module never saved has one per editor process.
std::filesystem::path FileOf(const std::filesystem::path& module);

// Writes Snapshot to the file of its module, replacing the last one at once; raises with the
// reason when it cannot be written.
void Write(const Snapshot& snapshot);
// The recovery files there are, oldest first.
std::vector<std::filesystem::path> Pending();
// Raises when File cannot be read or is no recovery file.
Snapshot Read(const std::filesystem::path& file);
// Removes the recovery file of Module, when there is one.
void Discard(const std::filesystem::path& module);

// The time of now, as Snapshot keeps it.
std::string Now();

}  // namespace recovery
