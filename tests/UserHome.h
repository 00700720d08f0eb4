#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>

// The user's own folders ($XDG_DATA_HOME and $XDG_CONFIG_HOME) below Folder while it lives, so that
// no test reads or writes the real user's saves and settings.
class UserHome {
 public:
  explicit UserHome(const std::filesystem::path& folder)
      : data_(qgetenv("XDG_DATA_HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "data").native()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").native()));
  }
  ~UserHome() {
    Restore("XDG_DATA_HOME", data_);
    Restore("XDG_CONFIG_HOME", config_);
  }
  UserHome(const UserHome&) = delete;
  UserHome& operator=(const UserHome&) = delete;

 private:
  static void Restore(const char* name, const QByteArray& saved) {
    if (saved.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, saved);
    }
  }
  QByteArray data_;
  QByteArray config_;
};
