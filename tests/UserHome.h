#pragma once

#include <filesystem>

#include "tests/UserFolder.h"

// The user's own folders ($XDG_DATA_HOME and $XDG_CONFIG_HOME) below Folder while it lives, so that
// no test reads or writes the real user's saves and settings.
class UserHome {
 public:
  explicit UserHome(const std::filesystem::path& folder)
      : data_("XDG_DATA_HOME", folder / "data"), config_("XDG_CONFIG_HOME", folder / "config") {}

 private:
  UserFolder data_;
  UserFolder config_;
};
