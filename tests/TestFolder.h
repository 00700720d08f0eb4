#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/GameFolder.h"

// A fresh temporary game folder that is the current directory and the program's game folder while
// the test runs, so that no test reads or writes demo/ or the repository. Removed again with
// everything in it.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  GameFolder Game() const { return GameFolder(std::filesystem::canonical(path_)); }

  // Writes Bytes to the file at Relative ("strings/ru/game.txt"), creating its folders.
  std::filesystem::path Write(const std::string& relative, std::string_view bytes) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  GameFolder previousGame_;
};
