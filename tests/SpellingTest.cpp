// Spelling by Hunspell with Debian's Russian dictionary: the words of a text, the dictionary with
// the author's own words, and the notes of `skaz-check --spelling`.
#include "check/Spelling.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "check/Findings.h"
#include "platform/Cp1251.h"
#include "platform/GameFolder.h"
#include "tests/TestFolder.h"
#include "tests/UserFolder.h"

namespace fs = std::filesystem;
using spelling::Dictionary;
using spelling::Word;

namespace {

// Checks spelling from the splitting of a text into words up to the findings of the checker.
// WordsOf and Unknown give positions in a text, which Texts turns back into words for comparison.
// The dictionary tests use the system's Russian files together with a file of added words in a
// temporary folder, so that nothing carries over between tests.
const fs::path kAff = "/usr/share/hunspell/ru_RU.aff";
const fs::path kDic = "/usr/share/hunspell/ru_RU.dic";

std::vector<QString> Texts(const QString& text, const std::vector<Word>& words) {
  std::vector<QString> texts;
  for (const Word& word : words) texts.push_back(text.mid(word.start, word.length));
  return texts;
}

QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

TEST(Spelling, WordsOfATextAreItsCyrillicWordsTemplateVariantsApart) {
  struct Case {
    const char* text;
    std::vector<const char*> words;
  };
  // Both variants in braces count as words. Quotes around a word fall away, while an apostrophe or
  // hyphen inside it stays. A purely Latin word and one that begins with digits are left out, yet
  // "OK-слово" is kept whole.
  const std::vector<Case> cases = {
      {"Стой, путник!|Кто идёт?", {"Стой", "путник", "Кто", "идёт"}},
      {"- Пропадают, {ещё как|да}.", {"Пропадают", "ещё", "как", "да"}},
      {"{Ивана|Иванушку}", {"Ивана", "Иванушку"}},
      {"кто-нибудь, 'слово' и д'Артаньян", {"кто-нибудь", "слово", "и", "д'Артаньян"}},
      {"G+5 Hero 10лет OK-слово", {"OK-слово"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<QString> expected;
    for (const char* word : c.words) expected.push_back(Q(word));
    EXPECT_EQ(Texts(Q(c.text), spelling::WordsOf(Q(c.text))), expected);
  }
}

TEST(Spelling, TheRussianDictionaryFindsAWrongWordAndSuggests) {
  const TestFolder folder;
  const Dictionary dictionary(kAff, kDic, folder.path() / "words.dic");
  ASSERT_TRUE(dictionary.Loaded()) << "hunspell-ru is installed with the packages";
  const QString text = Q("Превет, стражник! {Ещё|Еще} раз дремлет.");
  // Both variants, with "ё" and with "е", are accepted, so the misspelt word is the only one left.
  EXPECT_EQ(Texts(text, dictionary.Unknown(text)), std::vector<QString>{Q("Превет")});
  EXPECT_TRUE(dictionary.Suggestions(Q("Превет")).contains(Q("Привет")));
}

// A word the author adds is known at once and in every later run, from the user's own file.
TEST(Spelling, TheAuthorsOwnWordsAreKept) {
  const TestFolder folder;
  // The folder skaz does not exist yet, so Add has to create it before it can write the file.
  const fs::path words = folder.path() / "skaz" / "words.dic";
  {
    Dictionary dictionary(kAff, kDic, words);
    EXPECT_FALSE(dictionary.Known(Q("Браннох")));
    dictionary.Add(Q("Браннох"));
    EXPECT_TRUE(dictionary.Known(Q("Браннох")));
  }
  EXPECT_EQ(folder.Read("skaz/words.dic"), "Браннох\n");
  const Dictionary later(kAff, kDic, words);
  EXPECT_TRUE(later.Known(Q("Браннох")));
  // A word one letter short of the added one stays unknown: the match is exact.
  EXPECT_FALSE(later.Known(Q("Бранох")));
}

// Without its files the dictionary knows every word, so that nothing is marked.
TEST(Spelling, AMissingDictionaryKnowsEveryWord) {
  const TestFolder folder;
  const Dictionary missing(folder.path() / "none.aff", folder.path() / "none.dic",
                           folder.path() / "words.dic");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_TRUE(missing.Unknown(Q("Превет")).empty());
  EXPECT_TRUE(missing.Suggestions(Q("Превет")).isEmpty());
}

TEST(Spelling, TheChecksNoteUnknownWordsByModuleAndLine) {
  const TestFolder folder;
  // Points the user's settings at an empty folder, so that words added by whoever runs the tests
  // cannot hide the finding.
  const UserFolder config("XDG_CONFIG_HOME", folder.path() / "config");
  folder.Write("modules/ru/gate.mdl",
               "[Main]\r\n[1] ; ворота\r\nLine=1\r\nFace=NPC\r\nText=Превет, {путник|Превет}!\r\n"
               "[2]\r\nLine=2\r\nFace=Герой\r\nText=Пропусти.\r\nGo=-1\r\n"_cp);
  const std::vector<check::Finding> notes = check::CheckSpelling(ProgramGameFolder());
  ASSERT_EQ(notes.size(), 1u) << "a word said once a line";
  EXPECT_EQ(notes[0], (check::Finding{"modules/ru/gate.mdl", 2, check::Severity::kNote, "spelling",
                                      std::string("слово «Превет» не найдено в словаре"_cp)}));
}

}  // namespace
