#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ModuleFile.h"
#include "platform/GameFolder.h"

// The game folder's files for the playthroughs of a run: each file read and parsed once, then
// shared, unchanging, by every playthrough on every thread. A file is known by which file it is
// and when it was last changed, looked at again at its first use in each run, so that an author's
// change between two runs is read anew and an unchanged file is not.
namespace play_files {

// A text file as the list-of-lines loader reads it, or the loader's error.
struct TextFile {
  std::vector<std::string> lines;
  std::string error;
};

// A new run: what each file is, and what it holds, is asked again once.
std::uint64_t NewRun();

// One thread's view of the shared files in one run. It keeps what it has asked for, so that a
// playthrough's turn asks the shared store, and waits for other threads, only the first time.
class Files {
 public:
  Files(GameFolder folder, std::uint64_t run) : folder_(std::move(folder)), run_(run) {}

  const GameFolder& Folder() const { return folder_; }

  // The folder's path of Relative.
  const std::filesystem::path& GamePath(std::string_view relative);
  bool IsReadable(const std::filesystem::path& file);
  const TextFile& Text(const std::filesystem::path& file);
  const module_file::PlayerModule& Module(const std::filesystem::path& file);
  // The pool's file of the language folder.
  const TextFile& Pool(std::string_view language, std::string_view pool);
  // The picture loader's error for a file it would refuse, without decoding the picture: an
  // extension it does not know, or a file it cannot read; empty when it would load.
  const std::string& PictureError(const std::filesystem::path& file);

 private:
  template <typename Parsed>
  using Memo = std::unordered_map<std::string, std::shared_ptr<const Parsed>>;

  GameFolder folder_;
  std::uint64_t run_;
  std::unordered_map<std::string, std::filesystem::path> paths_;
  Memo<bool> readable_;
  Memo<TextFile> texts_;
  Memo<module_file::PlayerModule> modules_;
  Memo<TextFile> pools_;
  Memo<std::string> pictures_;
};

}  // namespace play_files
