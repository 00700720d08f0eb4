#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>

namespace user_folders {
namespace {

constexpr const char* kOurs = "skaz";

std::filesystem::path Under(QStandardPaths::StandardLocation location) {
  const QString base = QStandardPaths::writableLocation(location);
  return std::filesystem::path(QFile::encodeName(base).toStdString()) / kOurs;
}

}  // namespace

std::filesystem::path Data() {
  return Under(QStandardPaths::GenericDataLocation);
}

std::filesystem::path Config() {
  return Under(QStandardPaths::GenericConfigLocation);
}

// This Qt has no standard location for state; the variable is taken as the others are, only when
// it names an absolute path.
std::filesystem::path State() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && *state == '/') return std::filesystem::path(state) / kOurs;
  return std::filesystem::path(QFile::encodeName(QDir::homePath()).toStdString()) / ".local" /
         "state" / kOurs;
}

}  // namespace user_folders
