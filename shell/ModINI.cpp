/*
 * Passes each read straight to the profile reader and keeps no state between calls.
 */
#include "shell/ModINI.h"

#include "platform/Profile.h"

std::string TModIni::ReadValue(const std::filesystem::path& fileName, std::string_view section,
                               std::string_view key, std::string_view defaultValue) const {
  return profile::ReadProfileString(fileName, section, key, defaultValue);
}
