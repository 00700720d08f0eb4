/*
 * Works out the settings path and looks the language up on each call, storing neither.
 */
#include "engine/Settings.h"

#include "platform/Paths.h"
#include "platform/Profile.h"

namespace settings {

std::filesystem::path File() {
  return paths::GamePath("\\settings.ini");
}

std::string Language() {
  return profile::ReadProfileString(File(), "Language", "Default", "ru");
}

}  // namespace settings
