#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ModuleFile.h"
#include "platform/GameFolder.h"

// What the rules draw on beyond the table and the inventory: chance, the phrase pools, the
// missing-file message and the game folder's files. The program's own are the defaults; a player
// of many campaigns or a test hands in its own.
class GameServices {
 public:
  explicit GameServices(GameFolder folder) : folder_(std::move(folder)) {}
  virtual ~GameServices() = default;

  const GameFolder& Folder() const { return folder_; }

  // Both bounds included; the generator is re-seeded first.
  virtual std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi);
  virtual void Reseed();
  // Leaves Phrase as it is when the pool has nothing to give.
  virtual void RandomPhrase(std::string_view language, std::string_view pool, std::string& phrase);
  virtual void ShowMissingFile(const std::filesystem::path& file);
  // A word of the rules to the player, in a message box of the program's own.
  virtual void ShowMessage(const std::string& text);

  // The files as the rules read them. The program's own look at the folder anew at every call,
  // so that a file changed while the game runs is read as it is now; a player of many campaigns
  // may read each file once.
  virtual std::filesystem::path GamePath(std::string_view relative);
  virtual bool IsReadable(const std::filesystem::path& file);
  // The list-of-lines loader: raises its error for a file that cannot be read.
  virtual std::vector<std::string> LoadLines(const std::filesystem::path& file);
  virtual module_file::PlayerModule ReadModule(const std::filesystem::path& file);

 private:
  GameFolder folder_;
};
