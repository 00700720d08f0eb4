#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the rules draw on beyond the table and the inventory: chance, the phrase pools and the
// missing-file message. The program's own are the defaults; a player of many campaigns or a test
// hands in its own.
class GameServices {
 public:
  virtual ~GameServices() = default;

  // Both bounds included; the generator is re-seeded first.
  virtual std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi);
  virtual void Reseed();
  // Leaves Phrase as it is when the pool has nothing to give.
  virtual void RandomPhrase(std::string_view language, std::string_view pool, std::string& phrase);
  virtual void ShowMissingFile(const std::filesystem::path& file);
};

// The program's own: the shared random generator, the language's pool files and a message box.
GameServices& ProgramGameServices();
