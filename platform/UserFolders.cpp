/*
 * Builds per-user folder paths from Qt's standard locations, without creating the folders.
 */
#include "platform/UserFolders.h"

#include <QFile>
#include <QStandardPaths>

namespace user_folders {
namespace {

std::filesystem::path Under(QStandardPaths::StandardLocation location) {
  const QString base = QStandardPaths::writableLocation(location);
  // encodeName gives the bytes file names use on this system, so non-ASCII home paths survive.
  return std::filesystem::path(QFile::encodeName(base).toStdString()) / "skaz";
}

}  // namespace

std::filesystem::path Data() {
  return Under(QStandardPaths::GenericDataLocation);
}

std::filesystem::path Config() {
  return Under(QStandardPaths::GenericConfigLocation);
}

}  // namespace user_folders
