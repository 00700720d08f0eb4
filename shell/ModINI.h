#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The settings reader. Each read opens the file, reads one value and closes it again, so that it
// sees the file as it is at that moment.
class TModIni {
 public:
  std::string ReadValue(const std::filesystem::path& fileName, std::string_view section,
                        std::string_view key, std::string_view defaultValue) const;
};
