/*
 * Keeps one game in one profile file and brings it back. Write builds the file's text in memory,
 * parses those bytes with the same Parse that loading uses, and saves them only when that succeeds
 * and the module is there. Read goes the other way: Parse fills a Save held apart from the running
 * game, and the game and the inventory are changed only after parsing and the module check. The
 * fields of the game and of items come from Qt's property tables, so a property's name is its key
 * in the file.
 */
#include "engine/SavedGame.h"

#include <QCryptographicHash>
#include <QMetaProperty>
#include <QVariant>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Game.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"
#include "platform/UserFolders.h"
#include "texts/verdax.h"

namespace fs = std::filesystem;

namespace saved_game {
namespace {

// The fields of the run rather than of the game: the screen and the language come from where
// the game is played now, and a loaded game is always one in progress.
bool OfTheRun(std::string_view field) {
  // WriteFields and ReadFields both skip these names, so after loading, the running game keeps the
  // values it has for them.
  return field == "Screen" || field == "GameStarted" || field == "Language";
}

// A profile value is cut at 2047 characters, so a text is written in pieces that stay below it
// once escaped: each byte takes at most four characters.
constexpr std::size_t kPiece = 500;
constexpr std::size_t kMaxPieces = 1000;

// Read where a key is missing; no written value can hold a NUL.
constexpr std::string_view kMissing("\0", 1);

// Raised inside Read for a file that is no save we can read.
struct Damaged {};
// Carries the format found so that Read can name it in its message. Neither this nor Damaged
// derives from Error: whoever calls Parse must catch both, or they leave this namespace
// unexplained.
struct OtherFormat {
  std::string format;
};

// Lower case only, as HexDigit accepts nothing else.
const char* const kHex = "0123456789abcdef";

// A text on one line that keeps its blanks at either end: quoted, with backslashes and control
// characters escaped.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, Cyrillic letters of code page 1251 are negative; without the cast they
    // would pass for control characters and index kHex below its start.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      // A line feed, 0x0A, becomes \x0a: the high half 0 first, then the low half 10 as "a". Left
      // as it is, it would break the value over two lines.
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

// Strict on purpose of matching Quoted: an upper-case digit, which Quoted does not write, counts
// as damage.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  throw Damaged{};
}

// The reader has dropped the quotes already.
std::string Unquoted(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    // Only the two escapes of Quoted are taken. A backslash at the end, one before another
    // character, or an x with fewer than two characters after it is damage.
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x') {
      // In "\x0a" the digits give 0 * 16 + 10 = 10, the line feed. Adding 3 here and 1 in the loop
      // header steps over all four characters.
      out.push_back(static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3])));
      i += 3;
    } else {
      throw Damaged{};
    }
  }
  return out;
}

// The first piece has the plain key, the next ones "Text.2", "Text.3" and so on. Journal keys
// carry a number already, so the second piece of "Page.1" is "Page.1.2" and does not clash with
// "Page.2".
std::string PieceKey(std::string_view key, std::size_t piece) {
  return piece == 0 ? std::string(key)
                    : std::string(key) + "." + IntToText(static_cast<std::int32_t>(piece + 1));
}

// Cuts first and quotes each piece by itself, so no escape is split between two keys. A text of
// 1200 bytes gives pieces from 0, 500 and 1000. The loop tests at its end, so an empty text still
// writes its key and is not taken for a missing one.
void WriteText(profile::ProfileWriter& writer, std::string_view section, std::string_view key,
               std::string_view text) {
  std::size_t piece = 0;
  do {
    writer.WriteString(section, PieceKey(key, piece), Quoted(text.substr(piece * kPiece, kPiece)));
    ++piece;
  } while (piece * kPiece < text.size());
}

// Tells an absent key, which is damage, from a value that is there but empty.
std::string ReadValue(const profile::ProfileReader& reader, std::string_view section,
                      std::string_view key) {
  std::string value = reader.ReadString(section, key, kMissing);
  if (value == kMissing) throw Damaged{};
  return value;
}

// The first piece must exist; the rest are joined until the first missing key, so the file needs
// no count of pieces.
std::string ReadText(const profile::ProfileReader& reader, std::string_view section,
                     std::string_view key) {
  std::string text = Unquoted(ReadValue(reader, section, key));
  for (std::size_t piece = 1; piece < kMaxPieces; ++piece) {
    const std::string value = reader.ReadString(section, PieceKey(key, piece), kMissing);
    if (value == kMissing) break;
    text += Unquoted(value);
  }
  return text;
}

// The whole value must be a number that fits 32 bits: "12a", "+5", an empty value and 3000000000
// are all damage.
std::int32_t ReadNumber(const profile::ProfileReader& reader, std::string_view section,
                        std::string_view key) {
  const std::string value = ReadValue(reader, section, key);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || value.empty()) throw Damaged{};
  return number;
}

// Takes exactly what WriteFields writes for a bool; "true" or "2" is damage.
bool ReadFlag(const profile::ProfileReader& reader, std::string_view section,
              std::string_view key) {
  const std::string value = ReadValue(reader, section, key);
  if (value != "0" && value != "1") throw Damaged{};
  return value == "1";
}

bool IsText(const QMetaProperty& property) {
  return property.metaType() == QMetaType::fromType<std::string>();
}

// The fields of a record (the game's, an item's), each written by its type.
void WriteFields(profile::ProfileWriter& writer, std::string_view section, const QMetaObject& type,
                 const void* record) {
  // A property that is neither text nor bool goes through toInt, so it must fit an int. ReadFields
  // chooses by the same tests, and the two have to change together.
  for (int i = 0; i < type.propertyCount(); ++i) {
    const QMetaProperty property = type.property(i);
    if (OfTheRun(property.name())) continue;
    const QVariant value = property.readOnGadget(record);
    if (IsText(property)) {
      WriteText(writer, section, property.name(), value.value<std::string>());
    } else if (property.metaType() == QMetaType::fromType<bool>()) {
      writer.WriteString(section, property.name(), value.toBool() ? "1" : "0");
    } else {
      writer.WriteString(section, property.name(), IntToText(value.toInt()));
    }
  }
}

using Fields = std::vector<std::pair<QMetaProperty, QVariant>>;

// Only collects the values, so a failure halfway leaves no record half filled. Every property
// outside OfTheRun must have its key: after a property is added to the type, saves written without
// it read as damaged.
Fields ReadFields(const profile::ProfileReader& reader, std::string_view section,
                  const QMetaObject& type) {
  Fields fields;
  for (int i = 0; i < type.propertyCount(); ++i) {
    const QMetaProperty property = type.property(i);
    const char* name = property.name();
    if (OfTheRun(name)) continue;
    if (IsText(property)) {
      fields.emplace_back(property, QVariant::fromValue(ReadText(reader, section, name)));
    } else if (property.metaType() == QMetaType::fromType<bool>()) {
      fields.emplace_back(property, QVariant(ReadFlag(reader, section, name)));
    } else {
      fields.emplace_back(property, QVariant(ReadNumber(reader, section, name)));
    }
  }
  return fields;
}

// Record is untyped here and must be an object of the type whose properties ReadFields walked.
void ApplyFields(const Fields& fields, void* record) {
  for (const auto& [property, value] : fields) property.writeOnGadget(record, value);
}

// Answers count from 1, index 0 being "Answer1", while SlotSection counts from 0, the first slot
// being "Backpack.0".
std::string AnswerKey(std::size_t index) {
  return "Answer" + IntToText(static_cast<std::int32_t>(index + 1));
}

std::string SlotSection(std::string_view kind, std::size_t index) {
  return std::string(kind) + "." + IntToText(static_cast<std::int32_t>(index));
}

// Only the slots something has gone into: the others are as a fresh backpack has them.
template <std::size_t N>
void WriteSlots(profile::ProfileWriter& writer, std::string_view kind,
                const std::array<TItem, N>& slots) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!IsUntouchedSlot(slots[i])) {
      WriteFields(writer, SlotSection(kind, i), TItem::staticMetaObject, &slots[i]);
    }
  }
}

// The counterpart of WriteSlots. The size N cannot be deduced from the arguments, so the caller
// names it.
template <std::size_t N>
std::array<TItem, N> ReadSlots(const profile::ProfileReader& reader, std::string_view kind) {
  std::array<TItem, N> slots;
  for (std::size_t i = 0; i < N; ++i) {
    // Comes before the test for a section, so that a slot left out of the file is a reset one too.
    ResetSlot(slots[i]);
    const std::string section = SlotSection(kind, i);
    // The ID key alone marks a slot as written. Once it is there, the item's other fields must be
    // there as well.
    if (reader.ReadString(section, "ID", kMissing) == kMissing) continue;
    ApplyFields(ReadFields(reader, section, TItem::staticMetaObject), &slots[i]);
  }
  return slots;
}

// A picture of the game folder, kept relative to it so that the folder may move.
std::string PictureText(const fs::path& picture, const GameFolder& folder) {
  // No picture is kept as an empty text, which PictureOf turns back into an empty path.
  if (picture.empty()) return {};
  return paths::Display(picture.lexically_relative(folder.Root()));
}

fs::path PictureOf(const std::string& text, const GameFolder& folder) {
  if (text.empty()) return {};
  const fs::path relative = paths::FromDisplay(text);
  // Joining an absolute path to the root would drop the root and leave the game folder.
  if (relative.is_absolute()) throw Damaged{};
  for (const fs::path& part : relative) {
    // A picture beside the game folder is written as a path with "..", so it is refused here. As
    // Write parses its own bytes, such a page already raises Unloadable when saving.
    if (part == "..") throw Damaged{};
  }
  return folder.Root() / relative;
}

// Everything of a save, read and checked before anything of the game changes.
struct Save {
  // Pairs of property and value rather than a Game: they are laid over the running game, whose
  // other fields stay.
  Fields game;
  Game::Page page;
  TInventoryMap backpack;
  TTradersItems equipment;
  std::vector<Game::JournalEntry> journal;
};

// The pages read, as [Journal] Count and each page's Page.N and Answer.N from 1; a save written
// before the journal has none.
void WriteJournal(profile::ProfileWriter& writer, const std::vector<Game::JournalEntry>& journal) {
  // Written even for an empty journal; ReadJournal takes a missing Count as no journal and reads
  // nothing further.
  writer.WriteString("Journal", "Count", IntToText(static_cast<std::int32_t>(journal.size())));
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const std::string n = IntToText(static_cast<std::int32_t>(i + 1));
    WriteText(writer, "Journal", "Page." + n, journal[i].Page);
    WriteText(writer, "Journal", "Answer." + n, journal[i].Answer);
  }
}

std::vector<Game::JournalEntry> ReadJournal(const profile::ProfileReader& reader) {
  if (reader.ReadString("Journal", "Count", kMissing) == kMissing) return {};
  const std::int32_t count = ReadNumber(reader, "Journal", "Count");
  // Checked before the loop, so a wrong number cannot make it run long.
  if (count < 0 || static_cast<std::size_t>(count) > Game::kJournalPages) throw Damaged{};
  std::vector<Game::JournalEntry> journal;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::string n = IntToText(i);
    journal.push_back(
        {ReadText(reader, "Journal", "Page." + n), ReadText(reader, "Journal", "Answer." + n)});
  }
  return journal;
}

// Looks at the format before any other key, since another format may lay out the rest differently.
// Without a Format the file is damaged, not of another format. Everything goes into a local Save,
// so raising at any point changes nothing outside.
Save Parse(const profile::ProfileReader& reader, const GameFolder& folder) {
  const std::string format = reader.ReadString("Save", "Format", kMissing);
  if (format == kMissing) throw Damaged{};
  if (format != IntToText(kFormat)) throw OtherFormat{format};
  Save save;
  save.game = ReadFields(reader, "Game", Game::staticMetaObject);
  save.page.Text = ReadText(reader, "Page", "Text");
  // The number of answers comes from the fresh page, not from the file, and each of them must have
  // its key.
  for (std::size_t n = 0; n < save.page.Answers.size(); ++n) {
    save.page.Answers[n] = ReadText(reader, "Page", AnswerKey(n));
  }
  save.page.Picture = PictureOf(ReadText(reader, "Page", "Picture"), folder);
  save.backpack = ReadSlots<std::tuple_size_v<TInventoryMap>>(reader, "Backpack");
  save.equipment = ReadSlots<std::tuple_size_v<TTradersItems>>(reader, "Equipment");
  save.journal = ReadJournal(reader);
  return save;
}

std::string ModuleOf(const Save& save) {
  for (const auto& [property, value] : save.game) {
    if (std::string_view(property.name()) == "Module") return value.value<std::string>();
  }
  return {};
}

// Any language but "ru" gets the English words.
bool InRussian(const Game& game) {
  return cp1251::SameText(game.Language, "ru");
}

constexpr std::string_view kUnchangedRu = ". Игра не изменилась."_cp;
constexpr std::string_view kUnchangedEn = ". The game has not changed.";

using Words = std::initializer_list<std::string_view>;

// The lists only refer to their parts, which live until the end of the caller's full expression;
// the parts are joined into an owned string here and must not be kept.
std::string Worded(const Game& game, Words russian, Words english) {
  std::string message;
  for (const std::string_view part : InRussian(game) ? russian : english) message += part;
  return message;
}

[[noreturn]] void Refuse(const Game& game, Words russian, Words english) {
  throw Error(Worded(game, russian, english));
}

// A save names the module its page comes from; one the game no longer has cannot be played on.
bool ModuleGone(const Game& game, const std::string& module) {
  // An empty name stands for no module and is not looked for.
  return !module.empty() && !IsReadableFile(game.ModulePath(module));
}

// The save of Bytes as Read would take it.
Save ReadBack(const Game& game, const std::string& bytes) {
  // Both empty handlers fall through to the one throw below; an Error passes on to the caller.
  try {
    return Parse(profile::ProfileReader::FromBytes(bytes), game.Folder());
  } catch (const Damaged&) {
  } catch (const OtherFormat&) {
  }
  throw Unloadable(
      Worded(game, {"Здесь игру нельзя сохранить: сохранённую игру не удалось бы прочитать"_cp},
             {"The game cannot be saved here: the save could not be read back"}));
}

}  // namespace

fs::path FileFor(const fs::path& gameFolder) {
  std::string name = gameFolder.filename().native();
  for (char& c : name) {
    // Bytes from 0x80 up are kept, so names in UTF-8 stay whole, and isalnum must not be given a
    // negative value.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_' || c == '.';
    if (!kept) c = '_';
  }
  // A path that ends in a slash has an empty filename, so its save is named "game" and the hash
  // tells it apart.
  if (name.empty() || name == "." || name == "..") name = "game";
  // Hashes the path as it was passed, so callers must spell a folder the same way each time to
  // find its save. A folder "My Game" gives "My_Game-", 16 hex digits and ".ini".
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(gameFolder.native()),
                                                   QCryptographicHash::Sha256)
                              .toHex()
                              .left(16);
  return user_folders::Data() / "saves" / (name + "-" + hash.toStdString() + ".ini");
}

Unloadable::Unloadable(const std::string& message) : Error(message) {}

// A save is one that Read takes: it is parsed back from the bytes it would write, and its module
// must be there, before anything is written.
files::Identity Write(const Game& game, const Inventory& inventory, const fs::path& file,
                      const std::optional<files::Identity>& expected) {
  // Begins empty rather than from the earlier save: a leftover "Text.3" or "Backpack.5" would be
  // read as part of this one.
  profile::ProfileWriter writer(file, profile::ProfileWriter::Start::kEmpty);
  try {
    writer.WriteString("Save", "Format", IntToText(kFormat));
    // Not read back by Parse: pictures are resolved against the folder the game runs from.
    WriteText(writer, "Save", "Folder", paths::Display(game.Folder().Root()));
    WriteFields(writer, "Game", Game::staticMetaObject, &game);
    const Game::Page& page = game.ShownPage();
    WriteText(writer, "Page", "Text", page.Text);
    for (std::size_t n = 0; n < page.Answers.size(); ++n) {
      WriteText(writer, "Page", AnswerKey(n), page.Answers[n]);
    }
    WriteText(writer, "Page", "Picture", PictureText(page.Picture, game.Folder()));
    WriteSlots(writer, "Backpack", inventory.Backpack);
    WriteSlots(writer, "Equipment", inventory.EquipmentItems);
    WriteJournal(writer, game.Journal());
  } catch (const Error& error) {
    Refuse(game, {"Игру не удалось сохранить: "_cp, error.what()},
           {"The game could not be saved: ", error.what()});
  }
  const std::string module = ModuleOf(ReadBack(game, writer.Content()));
  if (ModuleGone(game, module)) {
    throw Unloadable(
        Worded(game, {"Здесь игру нельзя сохранить: модуля «"_cp, module, "» в игре нет"_cp},
               {"The game cannot be saved here: the game has no module \"", module, "\""}));
  }
  try {
    std::error_code error;
    // The error code is not looked at; if the folder could not be made, the save below has nowhere
    // to go.
    fs::create_directories(file.parent_path(), error);
    return writer.Save(expected).value_or(files::Identity{});
  } catch (const save_file::ChangedElsewhere&) {
    // Caught ahead of Error and passed on with its type, by which callers know another copy's save
    // from a failed write.
    throw;
  } catch (const Error& error) {
    Refuse(game, {"Игру не удалось сохранить: "_cp, error.what()},
           {"The game could not be saved: ", error.what()});
  }
}

files::Identity Read(const fs::path& file, Game& game, Inventory& inventory) {
  const std::string where = paths::Display(file);
  const std::string format = IntToText(kFormat);
  Save save;
  files::Identity identity;
  try {
    // Bytes and identity come from one snapshot, so the identity returned belongs to the contents
    // parsed and can serve as Expected in a later Write.
    files::Snapshot read = files::ReadSnapshot(file);
    identity = read.identity;
    save = Parse(profile::ProfileReader::FromBytes(read.bytes), game.Folder());
  } catch (const Error&) {
    Refuse(game, {"Сохранённую игру не удаётся прочитать: "_cp, where, kUnchangedRu},
           {"The saved game cannot be read: ", where, kUnchangedEn});
  } catch (const Damaged&) {
    Refuse(game, {"Сохранённая игра повреждена: "_cp, where, kUnchangedRu},
           {"The saved game is damaged: ", where, kUnchangedEn});
  } catch (const OtherFormat& other) {
    Refuse(game,
           {"Сохранённая игра "_cp, where, " записана в формате "_cp, other.format,
            ", а эта версия игры читает формат "_cp, format, kUnchangedRu},
           {"The saved game ", where, " is of format ", other.format,
            ", and this version of the game reads format ", format, kUnchangedEn});
  }
  const std::string module = ModuleOf(save);
  if (ModuleGone(game, module)) {
    Refuse(game,
           {"Сохранённая игра "_cp, where, " идёт в модуле «"_cp, module,
            "», которого в игре больше нет"_cp, kUnchangedRu},
           {"The saved game ", where, " is in the module \"", module,
            "\", which the game no longer has", kUnchangedEn});
  }
  // The first change to the game: the refusals are all above this line, and a new check belongs
  // there too.
  ApplyFields(save.game, &game);
  game.RestorePage(module, save.page);
  inventory.Restore(save.backpack, save.equipment);
  game.RestoreJournal(std::move(save.journal));
  return identity;
}

// Reads the format, the module and the page's text, not the whole save, and does not ask whether
// the module still exists, which Read does.
std::optional<Summary> Describe(const fs::path& file) {
  try {
    const auto reader = profile::ProfileReader::FromBytes(files::ReadAll(file));
    // A missing Format reads as a NUL, which differs from the number too, so it also gives none.
    if (reader.ReadString("Save", "Format", kMissing) != IntToText(kFormat)) return std::nullopt;
    return Summary{ReadText(reader, "Game", "Module"), ReadText(reader, "Page", "Text")};
  } catch (const Error&) {
    return std::nullopt;
  } catch (const Damaged&) {
    return std::nullopt;
  }
}

}  // namespace saved_game
