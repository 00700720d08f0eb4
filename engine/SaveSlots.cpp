/*
 * Maps save slots to files next to one another and answers questions about them: what each holds,
 * which was written last, and whether the autosave also exists in another slot. Nothing is
 * remembered between calls; each one works out the paths again and looks at the disk. The paths of
 * all slots derive from the first slot's, so the functions agree on where a slot lies. Entries
 * gathered by List are turned into display text by Caption.
 */
#include "engine/SaveSlots.h"

#include <QDateTime>
#include <chrono>
#include <system_error>

#include "engine/SavedGame.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "texts/verdax.h"

namespace fs = std::filesystem;

namespace save_slots {
namespace {

constexpr std::size_t kWordsShown = 6;

// No value stands for a missing file, something other than a regular file, or a time that can't be
// read. Latest and AutosaveKept use this as their test for a slot in use.
std::optional<fs::file_time_type> WrittenAt(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  return time;
}

std::string DateAndTime(fs::file_time_type time) {
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before Qt reads it as milliseconds since 1970 and shows it in local time.
  const auto since = std::chrono::file_clock::to_sys(time).time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return QDateTime::fromMSecsSinceEpoch(milliseconds)
      .toString(QStringLiteral("dd.MM.yyyy HH:mm"))
      .toStdString();
}

std::string ReadOrEmpty(const fs::path& file) {
  try {
    return files::ReadAll(file);
  } catch (...) {
    return {};
  }
}

// Slot 1 is the file of the one save there was before slots, so that an old save is found.
fs::path SlotBeside(fs::path firstSlot, int slot) {
  if (slot == 1) return firstSlot;
  const std::string stem = firstSlot.stem().native();
  const std::string suffix = slot == kAutosave ? "auto" : IntToText(slot);
  // For a first slot of "abc.ini", slot 2 is "abc.2.ini" and the autosave "abc.auto.ini".
  return firstSlot.replace_filename(stem + "." + suffix + ".ini");
}

}  // namespace

fs::path FileOf(const fs::path& gameFolder, int slot) {
  return SlotBeside(saved_game::FileFor(gameFolder), slot);
}

// The folder's file name is hashed once for all the slots.
std::array<fs::path, kSlots> Files(const fs::path& gameFolder) {
  const fs::path firstSlot = saved_game::FileFor(gameFolder);
  std::array<fs::path, kSlots> files;
  for (int slot = 0; slot < kSlots; ++slot) files[slot] = SlotBeside(firstSlot, slot);
  return files;
}

// Gives one entry for every slot, unused ones included, so an entry's position equals its slot
// number.
std::vector<Entry> List(const fs::path& gameFolder) {
  std::vector<Entry> entries;
  const std::array<fs::path, kSlots> files = Files(gameFolder);
  for (int slot = 0; slot < kSlots; ++slot) {
    Entry entry;
    entry.slot = slot;
    const fs::path& file = files[slot];
    std::error_code error;
    if (fs::exists(file, error)) {
      const auto summary = saved_game::Describe(file);
      const auto time = WrittenAt(file);
      // A file that exists but can't be described or dated is shown as damaged, not as a free
      // slot. Without a file the entry keeps the state it starts with.
      if (summary && time) {
        entry.state = Entry::State::kSaved;
        entry.when = DateAndTime(*time);
        entry.module = summary->module;
        entry.words = FirstWords(summary->text, kWordsShown);
      } else {
        entry.state = Entry::State::kDamaged;
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<int> Latest(const fs::path& gameFolder) {
  std::optional<int> latest;
  fs::file_time_type latestTime;
  const std::array<fs::path, kSlots> files = Files(gameFolder);
  for (int slot = 0; slot < kSlots; ++slot) {
    const auto time = WrittenAt(files[slot]);
    // The first file found is taken without looking at latestTime, which has no meaning yet. On
    // equal times the lower slot stays, as only a later time replaces it.
    if (time && (!latest || *time > latestTime)) {
      latest = slot;
      latestTime = *time;
    }
  }
  return latest;
}

// A save is written from the game's state alone, so the same game gives the same bytes.
bool AutosaveKept(const fs::path& gameFolder) {
  const std::array<fs::path, kSlots> files = Files(gameFolder);
  // Without an autosave there is nothing that could be lost.
  if (!WrittenAt(files[kAutosave])) return true;
  const std::string bytes = ReadOrEmpty(files[kAutosave]);
  for (int slot = 1; slot < kSlots; ++slot) {
    const fs::path& file = files[slot];
    // The file's presence is tested first, because a missing one reads as empty bytes and would
    // equal an empty autosave.
    if (WrittenAt(file) && ReadOrEmpty(file) == bytes) return true;
  }
  return false;
}

// For slot 2, saved in module cave with the words "You wake up", this gives "2. ", the date and
// time, then ", cave: «You wake up»". An empty module or empty words take their punctuation with
// them.
std::string Caption(const Entry& entry, bool russian) {
  std::string caption = IntToText(entry.slot) + ". ";
  if (entry.slot == kAutosave) caption += russian ? "Автосохранение: "_cp : "Autosave: ";
  switch (entry.state) {
    case Entry::State::kEmpty:
      caption += russian ? "Пусто"_cp : "Empty";
      return caption;
    case Entry::State::kDamaged:
      caption += russian ? "Повреждено"_cp : "Damaged";
      return caption;
    case Entry::State::kSaved:
      break;
  }
  caption += entry.when;
  if (!entry.module.empty()) caption += ", " + entry.module;
  if (!entry.words.empty()) {
    caption += ": ";
    caption += "«"_cp;
    caption += entry.words;
    caption += "»"_cp;
  }
  return caption;
}

// Of "a  b\nc", two words give "a b…" and three give "a b c": runs of blanks become one space, and
// the ellipsis appears only when a further word follows.
std::string FirstWords(const std::string& text, std::size_t count) {
  std::string words;
  std::size_t taken = 0;
  std::size_t at = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
  while (at < text.size()) {
    while (at < text.size() && blank(text[at])) ++at;
    // Tested before the count, so blanks after the last word do not bring an ellipsis.
    if (at == text.size()) break;
    if (taken == count) return words += "…"_cp;
    std::size_t end = at;
    while (end < text.size() && !blank(text[end])) ++end;
    if (!words.empty()) words += ' ';
    words.append(text, at, end - at);
    ++taken;
    at = end;
  }
  return words;
}

}  // namespace save_slots
