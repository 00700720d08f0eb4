#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

struct Hunhandle;

// Spelling by Hunspell with Debian's Russian dictionary (hunspell-ru) and the author's own words.
namespace spelling {

// A word of a text, by the position and length of its characters.
struct Word {
  qsizetype start = 0;
  qsizetype length = 0;
  bool operator==(const Word&) const = default;
};

// The words of Text that have a Cyrillic letter: runs of letters, with a hyphen or an apostrophe
// between two letters kept inside. A module's "|" and a template's braces stand between words, so
// that each variant of "{ещё как|да}" is checked word by word; a word with a digit is none.
std::vector<Word> WordsOf(const QString& text);

// The author's own words, one a line in UTF-8: $XDG_CONFIG_HOME/skaz/words.dic.
std::filesystem::path UserWordsFile();

class Dictionary {
 public:
  // The dictionary of Aff and Dic, with the words of the user's file.
  Dictionary(const std::filesystem::path& aff, const std::filesystem::path& dic,
             std::filesystem::path userWords);
  ~Dictionary();
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // Debian's Russian dictionary and the user's words, read at the first call: reading takes a
  // fifth of a second, which no start-up should wait for.
  static Dictionary& Russian();

  // False when the dictionary's files could not be read; every word is then known.
  bool Loaded() const { return hunspell_ != nullptr; }
  bool Known(const QString& word) const;
  // The words of Text the dictionary does not know.
  std::vector<Word> Unknown(const QString& text) const;
  QStringList Suggestions(const QString& word) const;
  // Known from now on, here and in every later run: kept in the user's file.
  void Add(const QString& word);

 private:
  struct Close {
    void operator()(Hunhandle* handle) const;
  };
  std::unique_ptr<Hunhandle, Close> hunspell_;
  std::filesystem::path userWords_;
};

}  // namespace spelling
