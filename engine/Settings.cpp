#include "engine/Settings.h"

#include "platform/GameFolder.h"
#include "platform/Profile.h"

namespace settings {

std::string Language(const GameFolder& folder) {
  return profile::ReadProfileString(folder.SettingsPath(), "Language", "Default", "ru");
}

}  // namespace settings
