#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The saves of a game folder: the autosave, which the game writes at every new page, and the
// slots the player saves into, one file each beside the game folder's single save of before,
// which stays slot 1.
namespace save_slots {

inline constexpr int kAutosave = 0;
// The autosave and nine slots of the player's.
inline constexpr int kSlots = 10;

std::filesystem::path FileOf(const std::filesystem::path& gameFolder, int slot);
// Every slot's file, by slot.
std::array<std::filesystem::path, kSlots> Files(const std::filesystem::path& gameFolder);

// One line of the list of saves.
struct Entry {
  enum class State { kEmpty, kSaved, kDamaged };
  int slot = kAutosave;
  State state = State::kEmpty;
  std::string when;    // the date and time it was written, "29.12.2026 19:20"
  std::string module;  // the module it is in
  std::string words;   // the first words of its page
};

// The ten entries, the autosave first; every file is read.
std::vector<Entry> List(const std::filesystem::path& gameFolder);
// The slot written last, without reading any file; none when there is no save.
std::optional<int> Latest(const std::filesystem::path& gameFolder);
// Whether the game the autosave holds is in a slot as well, or there is no autosave: a new game
// then throws nothing away.
bool AutosaveKept(const std::filesystem::path& gameFolder);

// The entry as the list shows it, in Russian or English: "3. 29.12.2026 19:20, gate: «At the
// gate…»", "0. Автосохранение: …", "4. Пусто".
std::string Caption(const Entry& entry, bool russian);
// The first Count words of Text, its line breaks as blanks, with "…" when more follow.
std::string FirstWords(const std::string& text, std::size_t count);

}  // namespace save_slots
