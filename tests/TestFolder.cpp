/*
 * Gives a test a scratch folder by switching two process-wide settings, the current directory and
 * the game folder, and putting both back at the end, so two of these must be destroyed in reverse
 * order of creation.
 */
#include "tests/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TestFolder::TestFolder() : previous_(fs::current_path()), previousGame_(ProgramGameFolder()) {
  std::string pattern = (fs::temp_directory_path() / "skaz-test-XXXXXX").string();
  // Nothing global has changed yet, so a throw here, after which no destructor runs, leaves
  // nothing to restore.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::current_path(path_);
  InstallGameFolder(Game());
}

TestFolder::~TestFolder() {
  fs::current_path(previous_);
  InstallGameFolder(previousGame_);
  std::error_code ignored;
  // A test may have taken rights from the folder itself; without them its entries could not be
  // deleted.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

fs::path TestFolder::Write(const std::string& relative, std::string_view bytes) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TestFolder::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}
