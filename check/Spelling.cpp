/*
 * Splits a text into its words with Cyrillic letters and asks Hunspell about each, answering with
 * positions so that the caller can find the words in its own string. The constructor makes the
 * Hunspell handle from the two dictionary files and then feeds it the user's words. If either file
 * is unreadable the handle stays null: every word then counts as known and nothing is suggested.
 * Add changes both the live handle and the user's file, from which the next run's constructor
 * takes the words back.
 */
#include "check/Spelling.h"

#include <hunspell.h>
#include <QFile>
#include <string>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LateLibrary.h"
#include "platform/SaveFile.h"
#include "platform/UserFolders.h"

namespace fs = std::filesystem;

namespace spelling {
namespace {

const fs::path kRussianAff = "/usr/share/hunspell/ru_RU.aff";
const fs::path kRussianDic = "/usr/share/hunspell/ru_RU.dic";

bool IsCyrillic(QChar c) {
  return c.script() == QChar::Script_Cyrillic;
}

// The neighbours are read only after the bounds are checked, so a mark at either end of the text
// joins nothing. In "5-й" the hyphen follows a digit, so it parts the two, and "й" is a word by
// itself.
bool JoinsLetters(const QString& text, qsizetype at) {
  const QChar c = text[at];
  if (c != QLatin1Char('-') && c != QLatin1Char('\'') && c != QChar(0x2019)) return false;
  return at > 0 && at + 1 < text.size() && text[at - 1].isLetter() && text[at + 1].isLetter();
}

// The dictionary's words are UTF-8, as its SET line says.
std::string Utf8(const QString& word) {
  return word.toStdString();
}

bool Readable(const fs::path& file) {
  return files::IsReadable(file);
}

// Hunspell's functions, its library opened with the first dictionary: a fifth of a second goes
// into reading a dictionary anyway, and the editor's start-up does not load the library.
struct HunspellLibrary {
  // Must stay the first member: the initializers below look their functions up in it, and members
  // are initialized in order of declaration.
  LateLibrary library{SKAZ_HUNSPELL_LIBRARY};
  decltype(&Hunspell_create) create = library.Find<decltype(Hunspell_create)>("Hunspell_create");
  decltype(&Hunspell_destroy) destroy =
      library.Find<decltype(Hunspell_destroy)>("Hunspell_destroy");
  decltype(&Hunspell_spell) spell = library.Find<decltype(Hunspell_spell)>("Hunspell_spell");
  decltype(&Hunspell_suggest) suggest =
      library.Find<decltype(Hunspell_suggest)>("Hunspell_suggest");
  decltype(&Hunspell_free_list) freeList =
      library.Find<decltype(Hunspell_free_list)>("Hunspell_free_list");
  decltype(&Hunspell_add) add = library.Find<decltype(Hunspell_add)>("Hunspell_add");
};

// The first call opens the library. A static Dictionary that loads calls this inside its
// constructor, so the library's object is complete first and is destroyed after it, while its
// destroy function is still needed.
const HunspellLibrary& Hunspell() {
  static const HunspellLibrary library;
  return library;
}

}  // namespace

std::vector<Word> WordsOf(const QString& text) {
  std::vector<Word> words;
  qsizetype at = 0;
  while (at < text.size()) {
    if (!text[at].isLetterOrNumber()) {
      ++at;
      continue;
    }
    const qsizetype start = at;
    bool cyrillic = false;
    bool digit = false;
    while (at < text.size() && (text[at].isLetterOrNumber() || JoinsLetters(text, at))) {
      cyrillic = cyrillic || IsCyrillic(text[at]);
      digit = digit || text[at].isDigit();
      ++at;
    }
    // "кто-то 2й" gives only {0, 6}: the digit drops "2й" whole, its letter included.
    if (cyrillic && !digit) words.push_back({start, at - start});
  }
  return words;
}

fs::path UserWordsFile() {
  return user_folders::Config() / "words.dic";
}

Dictionary::Dictionary(const fs::path& aff, const fs::path& dic, fs::path userWords)
    : userWords_(std::move(userWords)) {
  // Hunspell says nothing of files it cannot read: it only knows no word then.
  if (!Readable(aff) || !Readable(dic)) return;
  hunspell_.reset(Hunspell().create(aff.c_str(), dic.c_str()));
  if (!Readable(userWords_)) return;
  try {
    const QString words = QString::fromStdString(files::ReadAll(userWords_));
    // Trimming also takes off the "\r" of a Windows line end, which would otherwise be added as
    // part of the word.
    for (const QString& word : words.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      Hunspell().add(hunspell_.get(), Utf8(word.trimmed()).c_str());
    }
  } catch (const std::exception&) {
    // Without the user's words the dictionary still serves.
  }
}

Dictionary::~Dictionary() = default;

void Dictionary::Close::operator()(Hunhandle* handle) const {
  Hunspell().destroy(handle);
}

Dictionary& Dictionary::Russian() {
  static Dictionary russian(kRussianAff, kRussianDic, UserWordsFile());
  return russian;
}

bool Dictionary::Known(const QString& word) const {
  return hunspell_ == nullptr || Hunspell().spell(hunspell_.get(), Utf8(word).c_str()) != 0;
}

std::vector<Word> Dictionary::Unknown(const QString& text) const {
  std::vector<Word> unknown;
  for (const Word& word : WordsOf(text)) {
    if (!Known(text.mid(word.start, word.length))) unknown.push_back(word);
  }
  return unknown;
}

QStringList Dictionary::Suggestions(const QString& word) const {
  QStringList suggestions;
  if (hunspell_ == nullptr) return suggestions;
  char** list = nullptr;
  // Hunspell allocates the list and its strings, so they are copied into the result before
  // freeList gives them back.
  const int count = Hunspell().suggest(hunspell_.get(), &list, Utf8(word).c_str());
  for (int i = 0; i < count; ++i) suggestions.push_back(QString::fromUtf8(list[i]));
  Hunspell().freeList(hunspell_.get(), &list, count);
  return suggestions;
}

void Dictionary::Add(const QString& word) {
  // The handle learns the word before the file is written, so a word that could not be saved still
  // counts as known until the program ends.
  if (hunspell_ != nullptr) Hunspell().add(hunspell_.get(), Utf8(word).c_str());
  std::error_code error;
  // The error is not looked at here: without the folder, the open below fails and raises.
  fs::create_directories(userWords_.parent_path(), error);
  QFile file(QFile::decodeName(userWords_.c_str()));
  const QByteArray line = (word + QLatin1Char('\n')).toUtf8();
  if (!file.open(QIODevice::Append) || file.write(line) != line.size()) {
    throw Error(save_file::WriteFailure(userWords_, "слово не добавлено в словарь"_cp));
  }
}

}  // namespace spelling
