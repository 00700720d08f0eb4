/*
 * Hands each request of the rules on to the program's own random numbers, phrase pools, message
 * boxes and file readers, adding the game folder where a path or a phrase is looked up. No result
 * is kept between calls.
 */
#include "engine/GameServices.h"

#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

std::int32_t GameServices::RandomBetween(std::int32_t lo, std::int32_t hi) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::RandomBetween(lo, hi);
}

void GameServices::Reseed() {
  randomness::Reseed();
}

void GameServices::RandomPhrase(std::string_view language, std::string_view pool,
                                std::string& phrase) {
  texts::RandomPhrase(folder_, language, pool, phrase);
}

void GameServices::ShowMissingFile(const std::filesystem::path& file) {
  texts::ShowMissingFile(file);
}

void GameServices::ShowMessage(const std::string& text) {
  services().ShowMessage(text);
}

std::filesystem::path GameServices::GamePath(std::string_view relative) {
  return folder_.Path(relative);
}

bool GameServices::IsReadable(const std::filesystem::path& file) {
  return IsReadableFile(file);
}

std::vector<std::string> GameServices::LoadLines(const std::filesystem::path& file) {
  return files::LoadLines(file);
}

module_file::PlayerModule GameServices::ReadModule(const std::filesystem::path& file) {
  return module_file::ReadPlayerModule(file);
}
