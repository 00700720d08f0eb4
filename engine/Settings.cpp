#include "engine/Settings.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/Files.h"
#include "platform/GameFolder.h"
#include "platform/Profile.h"

namespace settings {
namespace {

// A settings file as it was last read, with the status it had then.
struct Read {
  files::Identity status;
  std::string language;
};

}  // namespace

// The editor asks at every step that names a module's file, and its threads ask too: a file is
// read again only once its status tells of a change.
std::string Language(const GameFolder& folder) {
  const std::filesystem::path file = folder.SettingsPath();
  const files::Identity status = files::StatusOf(file);
  static std::mutex guard;
  static std::map<std::filesystem::path, Read> read;
  const std::lock_guard lock(guard);
  if (const auto known = read.find(file); known != read.end() && known->second.status == status) {
    return known->second.language;
  }
  std::string language =
      profile::ReadProfileString(file, kLanguage.section, kLanguage.key, kLanguage.missing);
  read[file] = {status, language};
  return language;
}

}  // namespace settings
