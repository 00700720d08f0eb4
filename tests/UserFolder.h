#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>

// One of the user's folders, an environment variable such as XDG_CONFIG_HOME, at Folder while it
// lives, and as it was after.
class UserFolder {
 public:
  UserFolder(const char* variable, const std::filesystem::path& folder)
      : variable_(variable), saved_(qgetenv(variable)) {
    qputenv(variable, QByteArray::fromStdString(folder.native()));
  }
  ~UserFolder() {
    if (saved_.isNull()) {
      qunsetenv(variable_);
    } else {
      qputenv(variable_, saved_);
    }
  }
  UserFolder(const UserFolder&) = delete;
  UserFolder& operator=(const UserFolder&) = delete;

 private:
  const char* variable_;
  QByteArray saved_;
};
