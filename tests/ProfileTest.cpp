#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "tests/ErrorText.h"
#include "tests/FileSizeLimit.h"
#include "tests/NoPermissionOverride.h"
#include "tests/TestFolder.h"

namespace fs = std::filesystem;
using profile::ProfileReader;
using profile::ProfileWriter;
using profile::ReadProfileString;

namespace {

// Not a value any fixture holds, and one that trimming or unquoting would change.
constexpr std::string_view kDefault = " 'default' ";

// `bytes` is the whole file and `what` labels the case in a failure. A case that should find
// nothing expects `kDefault`, which must come back with its blanks and quotes untouched.
struct ReadCase {
  std::string what;
  std::string bytes;
  std::string section;
  std::string key;
  std::string expected;
};

// The parsed reader and the one-shot read walk the file differently; both must agree.
void ExpectReads(const std::vector<ReadCase>& cases) {
  // Every case gets a folder of its own, so no file is left over from the case before.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    folder.Write("game.ini", c.bytes);
    EXPECT_EQ(ProfileReader::FromBytes(c.bytes).ReadString(c.section, c.key, kDefault), c.expected);
    EXPECT_EQ(ProfileReader::FromFile("game.ini").ReadString(c.section, c.key, kDefault),
              c.expected);
    EXPECT_EQ(ReadProfileString("game.ini", c.section, c.key, kDefault), c.expected);
  }
}

// Names are compared with blanks trimmed on both sides, in the file and in the request. Ё is worth
// its own case: in Windows-1251 it lies outside the run А to Я and is a different distance from
// its small letter, so folding by one fixed offset would miss it.
TEST(ProfileReadTest, NamesIgnoreCaseAndBlanks) {
  ExpectReads({
      {"ascii", "[Hero]\nName=Ivan\n", "hERO", "NAME", "Ivan"},
      {"cyrillic", std::string("[Ёлка]\nИмя=Ёж\n"_cp), std::string("ёЛКА"_cp),
       std::string("иМЯ"_cp), std::string("Ёж"_cp)},
      {"blanks in the file", " \t[ Hero ]\t \n  Name\t= Ivan\n", "Hero", "Name", "Ivan"},
      {"blanks in the request", "[Hero]\nName=Ivan\n", " Hero\t", "\tName ", "Ivan"},
  });
}

TEST(ProfileReadTest, ValueTrimmedUnquotedAndCut) {
  // 3000 characters, of which a read keeps 2047. The change from a to b sits exactly at the cut,
  // so one character too many or too few shows. In the quoted case the quotes must go before the
  // cut: cutting first would leave the opening quote and 2046 letters with no closing quote to
  // match. Blanks are trimmed once, before unquoting, which is why ' a ' keeps its inner blanks.
  const std::string longValue = std::string(2047, 'a') + std::string(953, 'b');
  ExpectReads({
      {"blanks", "[S]\nK= \t a b \t \n", "S", "K", "a b"},
      {"single quotes", "[S]\nK='a'\n", "S", "K", "a"},
      {"double quotes", "[S]\nK=\"a\"\n", "S", "K", "a"},
      {"quotes inside blanks", "[S]\nK=  ' a '  \n", "S", "K", " a "},
      {"unmatched quotes", "[S]\nK='a\"\n", "S", "K", "'a\""},
      {"one pair only", "[S]\nK=''x''\n", "S", "K", "'x'"},
      {"lone quote", "[S]\nK='\n", "S", "K", "'"},
      {"empty quotes", "[S]\nK=\"\"\n", "S", "K", ""},
      {"empty value", "[S]\nK=\n", "S", "K", ""},
      {"equals in value", "[S]\nK=a=b\n", "S", "K", "a=b"},
      {"long value", "[S]\nK=" + longValue + "\n", "S", "K", std::string(2047, 'a')},
      {"long quoted value", "[S]\nK=\"" + longValue + "\"\n", "S", "K", std::string(2047, 'a')},
  });
}

// The editor reads values whole, so that a save writes back what the author wrote; the game's
// reading keeps the cut.
TEST(ProfileReadTest, WholeValuesWhenAskedFor) {
  // 4000 characters. Asking for the whole value lifts only the cut: Q still loses its outer blanks
  // and its quotes, and a missing key still gives the default.
  const std::string longValue = std::string(2047, 'a') + std::string(1953, 'b');
  const ProfileReader reader =
      ProfileReader::FromBytes("[S]\nK=" + longValue + "\nQ= \"" + longValue + "\" \n");
  EXPECT_EQ(reader.ReadString("S", "K", kDefault, profile::ValueLength::kWhole), longValue);
  EXPECT_EQ(reader.ReadString("S", "Q", kDefault, profile::ValueLength::kWhole), longValue);
  EXPECT_EQ(reader.ReadString("S", "K", kDefault), std::string(2047, 'a'));
  EXPECT_EQ(reader.ReadString("S", "missing", kDefault, profile::ValueLength::kWhole), kDefault);
}

// The comment cases ask for ";K" by that very name, so they fail if a comment line is ever taken
// for a key.
TEST(ProfileReadTest, WhatGivesNothing) {
  ExpectReads({
      {"missing section", "[S]\nK=1\n", "T", "K", std::string(kDefault)},
      {"missing key", "[S]\nK=1\n", "S", "L", std::string(kDefault)},
      {"line before any section", "K=1\n[S]\nL=2\n", "S", "K", std::string(kDefault)},
      {"line without equals", "[S]\nK\n", "S", "K", std::string(kDefault)},
      {"comment", "[S]\n;K=1\n", "S", ";K", std::string(kDefault)},
      {"indented comment", "[S]\n \t;K=1\n", "S", ";K", std::string(kDefault)},
  });
}

// Sections of one name are not merged. L stands only under the second [s], so asking for it in S
// gives the default, although the file holds a value.
TEST(ProfileReadTest, FirstSectionAndFirstKeyWin) {
  const std::string bytes = "[S]\nK=1\nk=2\n[T]\nK=3\n[s]\nK=4\nL=5\n";
  ExpectReads({
      {"first key", bytes, "S", "K", "1"},
      {"other section", bytes, "T", "K", "3"},
      {"key only in a repeated section", bytes, "S", "L", std::string(kDefault)},
  });
}

TEST(ProfileReadTest, LineEndings) {
  // In [D] the LF ends the header and the CR after it ends an empty line, so K=4 is still a line
  // of its own; [E] does the same with two CRs. Only CR LF counts as a single ending.
  const std::string mixed = "[A]\r\nK=1\r\n[B]\rK=2\r[C]\nK=3\n[D]\n\rK=4\r\n[E]\r\rK=5";
  ExpectReads({
      {"CR LF", mixed, "A", "K", "1"},
      {"CR", mixed, "B", "K", "2"},
      {"LF", mixed, "C", "K", "3"},
      {"LF then CR", mixed, "D", "K", "4"},
      {"CR CR, no final ending", mixed, "E", "K", "5"},
  });
}

TEST(ProfileReadTest, EachLineEndingAloneAndNoFinalEnding) {
  for (const std::string ending : {"\r\n", "\r", "\n"}) {
    const std::string bytes = "[A]" + ending + "K=1" + ending + "[B]" + ending + "K=2" + ending +
                              "L=3" + ending + "[C]" + ending + "K=last";
    SCOPED_TRACE(ending == "\r\n" ? "CR LF" : ending == "\r" ? "CR" : "LF");
    ExpectReads({
        {"first section", bytes, "A", "K", "1"},
        {"middle section", bytes, "B", "K", "2"},
        {"second key", bytes, "B", "L", "3"},
        {"no final line end", bytes, "C", "K", "last"},
        {"not a key of the section", bytes, "A", "L", std::string(kDefault)},
    });
  }
}

// A module asks for every key of hundreds of sections, most of them of the same few names.
TEST(ProfileReadTest, ManySectionsOfTheSameKeysEachKeepTheirOwn) {
  // The second [500] at the end sets a trap: Line of section 500 must stay "500", and Go must give
  // "none" for it as for the rest, since the later header of that name is not looked at.
  std::string bytes;
  for (int n = 1; n <= 1000; ++n) {
    bytes += "[" + std::to_string(n) + "]\nLine=" + std::to_string(n) + "\nText=t" +
             std::to_string(n) + "\n";
  }
  bytes += "[Big]\n";
  for (int n = 0; n < 3000; ++n) bytes += "K" + std::to_string(n) + "=v" + std::to_string(n) + "\n";
  bytes += "[500]\nLine=later\nGo=later\n";
  const ProfileReader reader = ProfileReader::FromBytes(bytes);
  for (int n = 1; n <= 1000; ++n) {
    // ASSERT stops at the first wrong section; EXPECT could print thousands of failures from one
    // mistake.
    ASSERT_EQ(reader.ReadString(std::to_string(n), "line", ""), std::to_string(n));
    ASSERT_EQ(reader.ReadString(std::to_string(n), "TEXT", ""), "t" + std::to_string(n));
    ASSERT_EQ(reader.ReadString(std::to_string(n), "Go", "none"), "none");
  }
  for (int n = 0; n < 3000; ++n) {
    ASSERT_EQ(reader.ReadString("big", "k" + std::to_string(n), ""), "v" + std::to_string(n));
  }
  // Line is a key of a thousand other sections but not of Big, and 1001 is one past the last
  // section, so neither may borrow a value from a neighbour.
  EXPECT_EQ(reader.ReadString("Big", "Line", "none"), "none");
  EXPECT_EQ(reader.ReadString("1001", "Line", "none"), "none");
}

TEST(ProfileReadTest, MissingFileGivesDefault) {
  TestFolder folder;
  // A folder under the name asked for can be found but not read as a file; it must give the
  // default just as an absent name does.
  fs::create_directory("folder.ini");
  for (const char* file : {"absent.ini", "folder.ini"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ProfileReader::FromFile(file).ReadString("S", "K", kDefault), kDefault);
    EXPECT_EQ(ReadProfileString(file, "S", "K", kDefault), kDefault);
  }
  EXPECT_EQ(ProfileReader().ReadString("S", "K", kDefault), kDefault);
}

TEST(ProfileReadTest, ReadProfileStringSeesTheFileOfTheMoment) {
  TestFolder folder;
  folder.Write("game.ini", "[S]\nK=1\n");
  // The reader keeps what the file held when it was made, so it still answers "1" after the file
  // changes, while the one-shot read opens the file on each call.
  const ProfileReader reader = ProfileReader::FromFile("game.ini");
  EXPECT_EQ(ReadProfileString("game.ini", "S", "K", ""), "1");
  folder.Write("game.ini", "[S]\nK=2\n");
  EXPECT_EQ(ReadProfileString("game.ini", "S", "K", ""), "2");
  EXPECT_EQ(reader.ReadString("S", "K", ""), "1");
}

// A saved game with comments, blank lines, mixed line endings, a repeated section and a last line
// without an ending: whatever a write does not touch must come back byte for byte.
constexpr std::string_view kSaved =
    "; Skaz saved game\r\n"
    "\r\n"
    "[Hero]\r\n"
    "  Name = Ivan \r\n"
    ";Gold=0\n"
    "Gold=10\r"
    "\r\n"
    "[Бой]\n"
    "Сила=5\r\n"
    "\r\n"
    "[hero]\r\n"
    "Age=1\r\n"
    "\r\n"
    "[Last]\r\n"
    "Key=1"_cp;

// Text with its one occurrence of From replaced.
std::string Edited(std::string_view text, std::string_view from, std::string_view to) {
  // The search for a second match starts one character after the first, so overlapping matches
  // count too. If there is not exactly one, the test fails here with the text sought, before a
  // wrong expectation can mislead.
  const std::size_t at = text.find(from);
  if (at == std::string_view::npos || text.find(from, at + 1) != std::string_view::npos) {
    ADD_FAILURE() << "not found exactly once: " << from;
    return std::string(text);
  }
  return std::string(text.substr(0, at)).append(to).append(text.substr(at + from.size()));
}

// The arguments of one `WriteString` call.
struct Write {
  std::string section;
  std::string key;
  std::string value;
};

// An absent `original` and an empty one are different cases: no file is made for the first, a file
// of no bytes for the second. The writes are made in order on a single writer.
struct WriteCase {
  std::string what;
  std::optional<std::string> original;  // none: no file
  std::vector<Write> writes;
  std::string expected;
};

TEST(ProfileWriteTest, EditsKeepEveryOtherByte) {
  const std::string saved(kSaved);
  const std::vector<WriteCase> cases = {
      {"update in place",
       saved,
       {{"HERO", "name", "Petr"}},
       Edited(saved, "  Name = Ivan \r\n", "Name=Petr\r\n")},
      {"update keeps a lone CR",
       saved,
       {{"hero", "GOLD", "20"}},
       Edited(saved, "Gold=10\r", "Gold=20\r")},
      {"update cyrillic",
       saved,
       {{std::string("бОЙ"_cp), std::string("сИЛА"_cp), "7"}},
       Edited(saved, "Сила=5\r\n"_cp, "Сила=7\r\n"_cp)},
      {"update the last line", saved, {{"last", "key", "2"}}, Edited(saved, "Key=1", "Key=2")},
      {"new key before the blank line",
       saved,
       {{"Hero", "Age", "30"}},
       Edited(saved, "Gold=10\r\r\n", "Gold=10\rAge=30\r\n\r\n")},
      {"new key after the last line",
       saved,
       {{"Last", "New", "x"}},
       Edited(saved, "Key=1", "Key=1\r\nNew=x\r\n")},
      {"new section", saved, {{"Map", "X", "1"}}, saved + "\r\n[Map]\r\nX=1\r\n"},
      {"several writes",
       saved,
       {{"Map", "X", "1"},
        {"map", "Y", "2"},
        {"Hero", "Age", "30"},
        {"hero", "age", "31"},
        {"MAP", "x", "3"},
        {"Hero", "Level", "4"}},
       Edited(saved, "Gold=10\r\r\n", "Gold=10\rAge=31\r\nLevel=4\r\n\r\n") +
           "\r\n[Map]\r\nX=3\r\nY=2\r\n"},
      {"blanks around the names", std::string("[A]\nK=1\n"), {{" A\t", "\tK ", "v"}}, "[A]\nK=v\n"},
      {"only blank lines in the section",
       std::string("[A]\n\n\n[B]\n"),
       {{"A", "K", "1"}},
       "[A]\nK=1\n\n\n[B]\n"},
      {"LF file",
       std::string("[A]\nK=1\n"),
       {{"A", "L", "2"}, {"B", "M", "3"}},
       "[A]\nK=1\nL=2\n[B]\nM=3\n"},
      {"CR file", std::string("[A]\rK=1"), {{"B", "M", "3"}}, "[A]\rK=1\r[B]\rM=3\r"},
      {"one line without ending", std::string("[A]"), {{"A", "K", "1"}}, "[A]\r\nK=1\r\n"},
      {"empty file", std::string(), {{"A", "K", "1"}}, "[A]\r\nK=1\r\n"},
      {"missing file", std::nullopt, {{"A", "K", "1"}}, "[A]\r\nK=1\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    if (c.original) folder.Write("game.ini", *c.original);
    // A writer started from the reader of the same bytes writes the same.
    ProfileWriter fromReader("game.ini", ProfileReader::FromBytes(c.original.value_or("")));
    for (const Write& w : c.writes) fromReader.WriteString(w.section, w.key, w.value);
    EXPECT_EQ(fromReader.Content(), c.expected);
    ProfileWriter writer("game.ini");
    for (const Write& w : c.writes) writer.WriteString(w.section, w.key, w.value);
    EXPECT_EQ(writer.Content(), c.expected);
    writer.Save();
    EXPECT_EQ(folder.Read("game.ini"), c.expected);
    const Write& last = c.writes.back();
    EXPECT_EQ(ReadProfileString("game.ini", last.section, last.key, kDefault), last.value);
  }
}

TEST(ProfileWriteTest, EraseSectionTakesItsLinesAndEveryHeaderOfItsName) {
  struct EraseCase {
    std::string what;
    std::string original;
    std::string section;
    std::string expected;
  };
  const std::vector<EraseCase> cases = {
      {"middle", "[A]\nK=1\n[B]\nK=2\n\n;note\n[C]\nK=3\n", "b", "[A]\nK=1\n[C]\nK=3\n"},
      {"last", "[A]\nK=1\n[B]\nK=2", "B", "[A]\nK=1\n"},
      {"twice named", "[B]\nK=1\n[A]\nK=2\n[ b ]\nK=3\n", "B", "[A]\nK=2\n"},
      {"cyrillic", std::string("[Бой]\nK=1\n[A]\n"_cp), std::string("бОЙ"_cp), "[A]\n"},
      {"missing", "[A]\nK=1\n", "B", "[A]\nK=1\n"},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    folder.Write("game.ini", c.original);
    ProfileWriter writer("game.ini");
    writer.EraseSection(c.section);
    EXPECT_EQ(writer.Content(), c.expected);
    writer.Save();
    EXPECT_EQ(folder.Read("game.ini"), c.expected);
    EXPECT_EQ(ReadProfileString("game.ini", c.section, "K", kDefault), kDefault);
  }
  // A section erased and written again is a new one at the end, and erased again is gone. Keys
  // written into a section erased go with it; a key added to the section before stays.
  TestFolder folder;
  folder.Write("game.ini", "[A]\nK=1\n[B]\nK=2\n");
  ProfileWriter writer("game.ini");
  writer.EraseSection("A");
  writer.WriteString("A", "K", "3");
  EXPECT_EQ(writer.Content(), "[B]\nK=2\n[A]\nK=3\n");
  writer.EraseSection("a");
  EXPECT_EQ(writer.Content(), "[B]\nK=2\n");
  ProfileWriter edited("game.ini");
  edited.WriteString("A", "L", "4");
  edited.WriteString("B", "K", "5");
  edited.WriteString("B", "M", "6");
  edited.EraseSection("B");
  EXPECT_EQ(edited.Content(), "[A]\nK=1\nL=4\n");
  edited.WriteString("B", "K", "7");
  EXPECT_EQ(edited.Content(), "[A]\nK=1\nL=4\n[B]\nK=7\n");
  EXPECT_EQ(ProfileReader::FromBytes(edited.Content()).ReadString("B", "M", kDefault), kDefault);
}

// The bytes Windows Notepad saves as "Unicode": the byte order mark and UTF-16 LE.
std::string Utf16Le(const char* utf8) {
  const QString text = QString::fromUtf8(utf8);
  std::string bytes = "\xFF\xFE";
  for (const QChar c : text) {
    bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
    bytes.push_back(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

// Files written on Windows, read and written back as the profile functions do: a section line is
// "[" NAME "]" whatever follows, and a file in UTF-16 LE reads in the code page and is written
// back in it.
TEST(ProfileWriteTest, FilesWrittenOnWindowsReadAndWriteBackAsTheyDoThere) {
  struct Case {
    std::string what;
    std::string original;
    Write read;  // the value expected
    Write write;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a note after the header",
       std::string("[11]\nText=a\n[12] ; босс\nGo=3\n"_cp),
       {"12", "Go", "3"},
       {"12", "Text", "b"},
       std::string("[11]\nText=a\n[12] ; босс\nGo=3\nText=b\n"_cp)},
      {"letters after the bracket",
       "[12]x\nGo=3\n",
       {"12", "Go", "3"},
       {"12", "Go", "4"},
       "[12]x\nGo=4\n"},
      {"a key after the bracket",
       "[12]=1\nGo=3\n",
       {"12", "Go", "3"},
       {"12", "Go", "4"},
       "[12]=1\nGo=4\n"},
      {"the first bracket ends the name",
       "[ 12 ] x]\nGo=3\n",
       {"12", "Go", "3"},
       {"12", "Go", "5"},
       "[ 12 ] x]\nGo=5\n"},
      {"UTF-16 LE",
       Utf16Le("[Main]\r\nName=Guard\r\n"),
       {"Main", "Name", "Guard"},
       {"Main", "Name", "Orc"},
       "[Main]\r\nName=Orc\r\n"},
      {"UTF-16 LE in Cyrillic",
       Utf16Le("[1]\r\nText=Привет, € 日\r\n[Бой]\r\nК=1"),
       {"1", "Text", std::string("Привет, € ?"_cp)},
       {std::string("бой"_cp), "K", "2"},
       std::string("[1]\r\nText=Привет, € ?\r\n[Бой]\r\nК=1\r\nK=2\r\n"_cp)},
      // As on Windows: the mark belongs to the first line, which is no section then.
      {"the UTF-8 mark on line 1",
       "\xEF\xBB\xBF[Main]\nName=x\n[1]\nLine=1\n",
       {"1", "Line", "1"},
       {"Main", "Name", "y"},
       "\xEF\xBB\xBF[Main]\nName=x\n[1]\nLine=1\n[Main]\nName=y\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectReads({{"read", c.original, c.read.section, c.read.key, c.read.value}});
    TestFolder folder;
    folder.Write("game.ini", c.original);
    ProfileWriter writer("game.ini");
    writer.WriteString(c.write.section, c.write.key, c.write.value);
    writer.Save();
    EXPECT_EQ(folder.Read("game.ini"), c.expected);
    EXPECT_EQ(ReadProfileString("game.ini", c.read.section, c.read.key, kDefault),
              c.read.section == c.write.section && c.read.key == c.write.key ? c.write.value
                                                                             : c.read.value);
  }
  EXPECT_EQ(ProfileReader::FromBytes(Utf16Le("[Main]\r\nName=x")).SectionNames(),
            std::vector<std::string>{"Main"});
}

// Save As copies a module: the other file gets every byte of the first, with the keys written.
TEST(ProfileWriteTest, ACopyStartsFromTheContentGiven) {
  TestFolder folder;
  const std::string original = "; mine\r\n[Main]\r\nName=Guard\r\n[1]\r\nLine=1\r\n";
  // The content is given here instead of being read from the target, which does not exist yet.
  ProfileWriter copy("copy.ini", original);
  copy.WriteString("1", "Line", "2");
  copy.Save();
  EXPECT_EQ(folder.Read("copy.ini"), "; mine\r\n[Main]\r\nName=Guard\r\n[1]\r\nLine=2\r\n");
  // Given content is saved even with no write after it, or an unchanged Save As would leave no
  // file. The next test shows the opposite for a writer that was given none.
  ProfileWriter untouched("untouched.ini", original);
  untouched.Save();
  EXPECT_EQ(folder.Read("untouched.ini"), original);
}

TEST(ProfileWriteTest, SaveWithoutWritesCreatesNoFile) {
  TestFolder folder;
  ProfileWriter("game.ini").Save();
  EXPECT_FALSE(fs::exists("game.ini"));
}

// A value with a line break in it was written as it stood, and its second line made a section
// that hid the real one from every later read.
TEST(ProfileWriteTest, TextsThatWouldChangeTheLinesAreRefused) {
  // The length is needed: built from the literal alone, the string would stop at the NUL and hold
  // just "a".
  const std::string nul("a\0b", 3);
  // Each refused text would be read back as something else. The key "K=L" would be read as K, ";K"
  // as a comment, and "[K" with the value "]" gives the line "[K=]", which looks like a header.
  // The case " [K" shows that blanks are trimmed before the first character is judged, and "S]\nK"
  // that a line break is reported ahead of the bracket.
  const std::vector<std::pair<Write, std::string>> cases = {
      {{"S", "K", "1\r\n[S]\r\nK=2"}, "A line break cannot be written into a profile value"},
      {{"S", "K", "1\r"}, "A line break cannot be written into a profile value"},
      {{"S", "K", "\n"}, "A line break cannot be written into a profile value"},
      {{"S", "K", nul}, "A NUL character cannot be written into a profile value"},
      {{"S", "K\nL", "1"}, "A line break cannot be written into a profile key"},
      {{"S", nul, "1"}, "A NUL character cannot be written into a profile key"},
      {{"S", "K=L", "1"}, "\"=\" cannot be written into a profile key"},
      {{"S", " [K", "]"}, "A profile key cannot begin with \"[\""},
      {{"S", ";K", "1"}, "A profile key cannot begin with \";\""},
      {{"S\r", "K", "1"}, "A line break cannot be written into a profile section name"},
      {{nul, "K", "1"}, "A NUL character cannot be written into a profile section name"},
      {{"S]", "K", "1"}, "\"]\" cannot be written into a profile section name"},
      {{"S]\nK", "K", "1"}, "A line break cannot be written into a profile section name"},
  };
  for (const auto& [refused, message] : cases) {
    // Named again for the lambda: clang 14 cannot capture a structured binding.
    const Write& write = refused;
    SCOPED_TRACE(testing::PrintToString(write.section + "|" + write.key + "|" + write.value));
    TestFolder folder;
    folder.Write("game.ini", kSaved);
    ProfileWriter writer("game.ini");
    // As a caller saves: the error passes on, and the save it would have ended with never comes.
    EXPECT_EQ(ErrorOf([&] {
                // A good write comes first, to show that a refusal neither undoes the edits before
                // it nor lets them reach the disk.
                writer.WriteString("Hero", "Name", "Petr");
                writer.WriteString(write.section, write.key, write.value);
                writer.Save();
              }),
              message);
    EXPECT_EQ(folder.Read("game.ini"), kSaved);
    // Nothing of the refused write went in; the writes before it are still waiting.
    EXPECT_EQ(writer.Content(), Edited(kSaved, "  Name = Ivan \r\n", "Name=Petr\r\n"));
  }
  // Blanks, quotes, "[" and "]" in values and "=" in section names change no line.
  TestFolder folder;
  // This folder has no file yet, so the lines get CR LF. The value goes in with its outer blanks
  // and quotes as given.
  ProfileWriter writer("game.ini");
  writer.WriteString("a=b", "K]", " [x] = 'y' ");
  writer.Save();
  EXPECT_EQ(folder.Read("game.ini"), "[a=b]\r\nK]= [x] = 'y' \r\n");
}

// Returns "saved" when nothing was thrown, so a save that should have failed shows up as a plain
// mismatch. Exceptions of other types pass through and fail the test.
std::string SaveError(ProfileWriter& writer) {
  try {
    writer.Save();
  } catch (const Error& error) {
    return error.what();
  }
  return "saved";
}

// The message of a failed save, spelt out here as the user reads it.
std::string Failure(const fs::path& file, std::string_view reason) {
  return std::string("Не удалось записать «"_cp) + paths::Display(file) + std::string("»: "_cp) +
         std::string(reason);
}

// The order of a directory listing is unspecified, hence the sort. Hidden names are listed too, so
// a temporary file left behind by a save makes the comparison fail.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProfileSaveTest, FailedWriteLeavesTheFileAsItWas) {
  TestFolder folder;
  const fs::path file = folder.Write("game.ini", kSaved);
  ProfileWriter writer(file);
  // 1048576 characters of one byte each, sixteen times the limit of 65536 set below, so the write
  // breaks off part of the way through.
  writer.WriteString("Hero", "Text", std::string(1 << 20, "я"_cp.front()));
  {
    // The limit lasts only for this block; the second save further down needs it lifted.
    const FileSizeLimit limit(64 * 1024);
    EXPECT_EQ(SaveError(writer), Failure(file, "файл слишком велик"_cp));
  }
  // Not EXPECT_EQ: a megabyte of a half-written file would bury the report.
  EXPECT_TRUE(folder.Read("game.ini") == kSaved) << "the file was changed";
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"game.ini"});

  // The edits survive the failure, so the save can be tried again.
  writer.Save();
  EXPECT_TRUE(folder.Read("game.ini") == writer.Content());
}

TEST(ProfileSaveTest, UnwritablePlaces) {
  TestFolder folder;
  fs::create_directory("folder.ini");
  // The reasons must tell the two apart: in the first case the parent folder does not exist, in
  // the second the target's own name is taken by a folder.
  const std::pair<fs::path, std::string_view> cases[] = {
      {folder.path() / "missing" / "game.ini", "нет такой папки"_cp},
      {folder.path() / "folder.ini", "это папка"_cp},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    ProfileWriter writer(file);
    writer.WriteString("S", "K", "1");
    EXPECT_EQ(SaveError(writer), Failure(file, reason));
    // A failed save may leave nothing behind: no "missing" folder made on the way, no temporary
    // file beside the target, and nothing inside folder.ini either.
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"folder.ini"});
    EXPECT_TRUE(fs::is_empty("folder.ini"));
  }
}

// Replacing a file that could not be read would lose every key the writer never saw.
TEST(ProfileSaveTest, UnreadableFileIsNotReplaced) {
  TestFolder folder;
  const fs::path file = folder.Write("game.ini", kSaved);
  // Write permission without read permission: a save would be allowed to replace the file, yet its
  // content cannot be taken in.
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::replace);
  // Optional, so that the writer can be made inside the block below and still be used after it.
  std::optional<ProfileWriter> writer;
  {
    // The read happens when the writer is made, so the permission bits have to hold at that
    // moment, even for root, who could otherwise read the file. Making the writer does not throw;
    // the failed read is reported by `Save`.
    const NoPermissionOverride asAnyUser;
    writer.emplace(file);
  }
  // The folder is writable, so nothing but the failed read keeps the save from replacing the file.
  writer->WriteString("S", "K", "1");
  EXPECT_EQ(SaveError(*writer),
            Failure(file, "файл не читается, и всё остальное в нём было бы потеряно"_cp));
  // The test itself needs read permission to compare the content.
  fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(folder.Read("game.ini"), kSaved);
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"game.ini"});
}

// The replace once gave a file saved by another user's program root's ownership and mode 0644.
TEST(ProfileSaveTest, ReplacedFileKeepsItsModeAndOwner) {
  for (const fs::perms mode :
       {fs::perms(0640), fs::perms(0600), fs::perms(0604), fs::perms(0755)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TestFolder folder;
    const fs::path file = folder.Write("game.ini", kSaved);
    // The modes differ from one another, so a save that gave every file the same mode would fail
    // at least three of the four rounds.
    fs::permissions(file, mode);
    // Root may give the file away; anyone else keeps their own files, which stay theirs anyway.
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    }
    ProfileWriter writer(file);
    writer.WriteString("Hero", "Name", "Petr");
    writer.Save();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // 07777 drops the file type bits, which `st_mode` holds along with the permissions.
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(mode));
    if (root) {
      EXPECT_EQ(info.st_uid, 4321u);
      EXPECT_EQ(info.st_gid, 4322u);
    }
    EXPECT_EQ(ReadProfileString(file, "Hero", "Name", ""), "Petr");
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"game.ini"});
  }
}

TEST(ProfileSaveTest, NewFileGetsTheUsualModeAndALinkIsFollowed) {
  TestFolder folder;
  // Fixing the mask makes the expected mode independent of the user's settings: 0666 less 022
  // gives 0644. The mask belongs to the whole process, so it is put back right after the save.
  const mode_t mask = ::umask(022);
  ProfileWriter created("new.ini");
  created.WriteString("S", "K", "1");
  created.Save();
  ::umask(mask);
  EXPECT_EQ(fs::status("new.ini").permissions(), fs::perms(0644));

  folder.Write("real.ini", "[S]\nK=1\n");
  // The save goes through the link: real.ini gets the new value and game.ini stays a link.
  // Replacing the name as given would leave a plain file there and the old value in real.ini.
  fs::create_symlink("real.ini", "game.ini");
  ProfileWriter writer("game.ini");
  writer.WriteString("S", "K", "2");
  writer.Save();
  EXPECT_TRUE(fs::is_symlink("game.ini"));
  EXPECT_EQ(folder.Read("real.ini"), "[S]\nK=2\n");
}

// A file whose mode forbids us to write it is not replaced, though its folder would allow it: a
// plain editor would not write it either.
TEST(ProfileSaveTest, FileWeMayNotWriteIsNotReplaced) {
  TestFolder folder;
  const fs::path file = folder.Write("game.ini", kSaved);
  fs::permissions(file, fs::perms(0444));
  ProfileWriter writer(file);
  writer.WriteString("S", "K", "1");
  {
    // Root would pass the permission check, so the bits have to bind while the save is tried.
    const NoPermissionOverride asAnyUser;
    EXPECT_FALSE(save_file::MayWrite(file));
    EXPECT_EQ(SaveError(writer), Failure(file, "нет прав на запись"_cp));
  }
  EXPECT_EQ(folder.Read("game.ini"), kSaved);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444));
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"game.ini"});
}

TEST(ProfileSaveTest, MayWriteJudgesTheFileAndItsFolder) {
  TestFolder folder;
  // The two existing files are made the same way and differ only in their folder, so the refusal
  // for theirs.ini comes from the folder's mode. The names new.ini have no file at all, and there
  // the folder alone decides.
  folder.Write("mine.ini", "");
  folder.Write("locked/theirs.ini", "");
  fs::permissions("locked", fs::perms(0555));
  const NoPermissionOverride asAnyUser;
  EXPECT_TRUE(save_file::MayWrite(folder.path() / "mine.ini"));
  EXPECT_TRUE(save_file::MayWrite(folder.path() / "new.ini"));
  EXPECT_FALSE(save_file::MayWrite(folder.path() / "locked" / "theirs.ini"));
  EXPECT_FALSE(save_file::MayWrite(folder.path() / "locked" / "new.ini"));
  // Files can only be deleted from a folder that may be written, so the mode goes back before the
  // test folder is cleared away.
  fs::permissions("locked", fs::perms(0755));
}

// A save killed half-way leaves its temporary file; the next save of the same file, or the
// editor's Open of it, removes it once it is older than a minute. A run of saves, as a replace in
// all modules makes, removes those of every file it saved when it ends, the folder listed once.
TEST(ProfileSaveTest, StaleTemporaryFilesOfTheSameTargetAreRemoved) {
  EXPECT_EQ(save_file::TemporaryPrefix(fs::path("modules") / "ru" / "guard.mdl"),
            ".guard.mdl.skaz-");
  enum class By { kSave, kOpen, kRunOfSaves };
  for (const By by : {By::kSave, By::kOpen, By::kRunOfSaves}) {
    SCOPED_TRACE(static_cast<int>(by));
    TestFolder folder;
    folder.Write("game.ini", kSaved);
    const auto written = [&](const std::string& name, std::chrono::seconds age) {
      const fs::path path = folder.Write(name, "half");
      fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    };
    written(".game.ini.skaz-0123abcd", std::chrono::seconds(120));   // stale: removed
    written(".game.ini.skaz-89abcdef", std::chrono::seconds(5));     // a save going on
    written(".other.ini.skaz-01234567", std::chrono::seconds(120));  // another file's
    written(".game.ini.skaz-0123abcde", std::chrono::seconds(120));  // not our name
    written("game.ini.skaz-01234567", std::chrono::seconds(120));    // not hidden: an author's
    written(".third.ini.skaz-00000000", std::chrono::seconds(120));  // the run's other file's
    std::vector<std::string> left = {".game.ini.skaz-0123abcde",
                                     ".game.ini.skaz-89abcdef",
                                     ".other.ini.skaz-01234567",
                                     ".third.ini.skaz-00000000",
                                     "game.ini",
                                     "game.ini.skaz-01234567"};
    if (by == By::kSave) {
      ProfileWriter writer("game.ini");
      writer.WriteString("S", "K", "1");
      writer.Save();
    } else if (by == By::kOpen) {
      save_file::RemoveStaleTemporaries(folder.path() / "game.ini");
    } else {
      save_file::FolderSyncs later;
      save_file::Replace(folder.path() / "game.ini", "[S]\r\nK=1\r\n", std::nullopt, &later);
      save_file::Replace(folder.path() / "third.ini", "[S]\r\nK=1\r\n", std::nullopt, &later);
      EXPECT_TRUE(fs::exists(".game.ini.skaz-0123abcd")) << "removed when the run ends";
      std::erase(left, ".third.ini.skaz-00000000");
      left.push_back("third.ini");
    }
    EXPECT_EQ(Entries(folder.path()), left);
  }
}

TEST(ProfileSaveTest, ReasonsAreInTheInterfacesLanguage) {
  // System error numbers mapped to the words a user reads; EACCES gives the same words as the
  // refusal to write a read-only file.
  const std::pair<int, std::string_view> cases[] = {
      {ENOSPC, "нет места на диске"_cp},
      {EACCES, "нет прав на запись"_cp},
      {EROFS, "диск доступен только для чтения"_cp},
      {EDQUOT, "превышена дисковая квота"_cp},
  };
  for (const auto& [error, reason] : cases) EXPECT_EQ(save_file::SystemReason(error), reason);
  // The path goes into the message as given, and no such file has to exist.
  EXPECT_EQ(save_file::WriteFailure("/media/x/a.mdl", save_file::SystemReason(ENOSPC)),
            std::string("Не удалось записать «/media/x/a.mdl»: нет места на диске"_cp));
}

}  // namespace
