// The command-line reader, without any application object: the GNU conventions the four programs
// share, and Qt's own options for the two on the desktop.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/TestFolder.h"

namespace {

using command_line::Line;
using command_line::Refusal;
using Options = std::vector<std::pair<std::string, std::optional<std::string>>>;
using Words = std::vector<std::string>;

// An empty third field marks an option without a value; "N" names the value that count requires.
// Help and version are not listed because the reader and the help text supply them for every
// interface.
const command_line::Interface kPlain{
    .program = "prog",
    .operands = "[A] [B]",
    .maxOperands = 2,
    .about = "Do the thing.",
    .options = {{'v', "verbose", "", "say more"}, {'n', "count", "N", "do it N times"}},
    .notes = "",
    .exitStatus = " 0  if OK,\n 2  if not.",
};

command_line::Interface WithToolkit() {
  command_line::Interface interface = kPlain;
  interface.takesToolkitOptions = true;
  return interface;
}

// Built from kPlain during static initialization, which runs in order of definition within a file,
// so it must stay below kPlain.
const command_line::Interface kDesktop = WithToolkit();

// Builds an argv as main would get it. The words are taken by value because argv needs writable
// characters, and the program's name goes in before any pointer is taken, since a later insertion
// could move the strings and leave the pointers dangling.
Line Read(const command_line::Interface& interface, Words words) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return command_line::Read(interface, static_cast<int>(argv.size()), argv.data());
}

struct ReadCase {
  const command_line::Interface* interface;
  Words words;
  Options options;
  Words operands;
  Words toolkit;  // after the program's name
};

TEST(CommandLine, ReadsOptionsAndOperandsInTheGnuManner) {
  // An option that needs a value takes the next word whatever it looks like, so "-n -5" counts -5
  // and "--count --verbose" has "--verbose" as its value. In "-vn5" the rest of the cluster after
  // n is the value. "--" turns all later words into operands, and a lone "-" is one already.
  // Version ends the reading as help does. For the desktop, Qt's options may have two dashes but
  // are handed on with one, and "-style" swallows "--verbose", so verbose comes from "-v".
  const ReadCase cases[] = {
      {&kPlain, {"a", "--verbose", "b"}, {{"verbose", {}}}, {"a", "b"}, {}},
      {&kPlain, {"--count=3", "--count", "4"}, {{"count", "3"}, {"count", "4"}}, {}, {}},
      {&kPlain, {"-vn5"}, {{"verbose", {}}, {"count", "5"}}, {}, {}},
      {&kPlain,
       {"-n", "-5", "--count", "--verbose"},
       {{"count", "-5"}, {"count", "--verbose"}},
       {},
       {}},
      {&kPlain, {"--count="}, {{"count", ""}}, {}, {}},
      {&kPlain, {"--", "--verbose", "-"}, {}, {"--verbose", "-"}, {}},
      {&kPlain, {"-", "--verbose"}, {{"verbose", {}}}, {"-"}, {}},
      // Help ends the reading: nothing after it is judged, and the operands are not counted.
      {&kPlain, {"a", "b", "c", "--help", "--bogus"}, {{"help", {}}}, {"a", "b", "c"}, {}},
      {&kPlain, {"-vh", "-x"}, {{"verbose", {}}, {"help", {}}}, {}, {}},
      {&kPlain, {"--version", "--help"}, {{"version", {}}}, {}, {}},
      {&kDesktop,
       {"-platform", "offscreen", "dir", "--style=fusion", "-reverse", "--qwindowtitle", "T", "--",
        "-widgetcount"},
       {},
       {"dir", "-widgetcount"},
       {"-platform", "offscreen", "-style=fusion", "-reverse", "-qwindowtitle", "T"}},
      {&kDesktop, {"-style", "--verbose", "-v"}, {{"verbose", {}}}, {}, {"-style", "--verbose"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Line line = Read(*c.interface, c.words);
    EXPECT_EQ(line.options, c.options);
    EXPECT_EQ(line.operands, c.operands);
    // The arguments for Qt start with the program's name, as in any argv, even when no option is
    // meant for Qt.
    Words toolkit = c.toolkit;
    toolkit.insert(toolkit.begin(), "prog");
    EXPECT_EQ(line.toolkitArguments, toolkit);
  }
}

TEST(CommandLine, TheLastValueGivenCounts) {
  // Both counts stay in the list of options, but Value gives the later one, here from the short
  // form. An option without a value has no Value, so Has is the way to ask whether it was given.
  const Line line = Read(kPlain, {"--count=3", "-n4", "--verbose"});
  EXPECT_EQ(line.Value("count"), "4");
  EXPECT_TRUE(line.Has("verbose"));
  EXPECT_EQ(line.Value("verbose"), std::nullopt);
  EXPECT_FALSE(line.Has("help"));
}

struct WrongCase {
  const command_line::Interface* interface;
  Words words;
  std::string message;
};

TEST(CommandLine, AWrongLineIsRefusedWithTheWordsOfGetopt) {
  // The first error in the line decides. "-vx" gets past v and fails at x, and of four operands
  // the third is named, the first beyond the limit of two. Without Qt's options "-platform" is a
  // cluster of short ones, hence 'p'. On the desktop "-platform" takes its value only as a
  // separate word, unlike "-style=fusion".
  const WrongCase cases[] = {
      {&kPlain, {"--bogus"}, "unrecognized option '--bogus'"},
      {&kPlain, {"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {&kPlain, {"--verbose=1"}, "option '--verbose' doesn't allow an argument"},
      {&kPlain, {"--count"}, "option '--count' requires an argument"},
      {&kPlain, {"-x"}, "invalid option -- 'x'"},
      {&kPlain, {"-vx"}, "invalid option -- 'x'"},
      {&kPlain, {"-v", "-n"}, "option requires an argument -- 'n'"},
      {&kPlain, {"a", "b", "c", "d"}, "extra operand 'c'"},
      // An error before --help is the answer, as getopt meets it first.
      {&kPlain, {"--bogus", "--help"}, "unrecognized option '--bogus'"},
      // Qt's options are only the desktop programs' own.
      {&kPlain, {"-platform", "offscreen"}, "invalid option -- 'p'"},
      {&kPlain, {"--reverse"}, "unrecognized option '--reverse'"},
      {&kDesktop, {"-style"}, "option '-style' requires an argument"},
      {&kDesktop, {"--platform=offscreen"}, "unrecognized option '--platform=offscreen'"},
  };
  for (const WrongCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    try {
      Read(*c.interface, c.words);
      // Reached only when Read accepts the line; without it such a case would pass unnoticed.
      ADD_FAILURE() << "read without a refusal";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.what(), c.message);
      // Misuse marks errors in how the line was written, as opposed to a folder that cannot be
      // entered, tested below.
      EXPECT_TRUE(refusal.Misuse());
    }
  }
}

TEST(CommandLine, TheHelpAlignsTheOptionsAndEndsWithTheExitStatus) {
  // The notes are filled in here because kPlain has none, so that their place before the exit
  // status shows.
  command_line::Interface interface = kPlain;
  interface.notes = "A note.";
  // Descriptions share one column, two blanks after the widest option. Version has no short form
  // and is indented to line up with the other long names. The notes and exit status are given
  // without a final line break, which HelpText adds.
  EXPECT_EQ(command_line::HelpText(interface),
            "Usage: prog [OPTION]... [A] [B]\n"
            "Do the thing.\n"
            "\n"
            "  -v, --verbose  say more\n"
            "  -n, --count=N  do it N times\n"
            "  -h, --help     display this help and exit\n"
            "      --version  output version information and exit\n"
            "\n"
            "A note.\n"
            "\n"
            "Exit status:\n"
            " 0  if OK,\n"
            " 2  if not.\n");
}

TEST(CommandLine, AGameFolderIsEnteredFromWhereTheProgramStands) {
  // The constructor makes this the current folder, so the relative names below start from it. It
  // must live to the end of the test.
  const TestFolder folder;
  folder.Write("game/settings.ini", "");
  folder.Write("file", "");
  // The empty name is refused too, not taken as the current folder.
  const struct {
    std::string folder;
    std::string message;
  } refused[] = {
      {"missing", "cannot enter the game folder 'missing': No such file or directory"},
      {"file", "cannot enter the game folder 'file': Not a directory"},
      {"", "cannot enter the game folder '': No such file or directory"},
  };
  for (const auto& c : refused) {
    try {
      command_line::EnterFolder(c.folder);
      ADD_FAILURE() << c.folder << " entered";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.what(), c.message);
      EXPECT_FALSE(refusal.Misuse()) << "nothing to learn from --help";
    }
    // A refusal must leave the current folder as it was; the next case and the final entry into
    // "game" start from there.
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
  }
  command_line::EnterFolder("game");
  // current_path() gives a path with symbolic links resolved, so the comparison needs the test
  // folder's path in that form too.
  EXPECT_EQ(std::filesystem::current_path(), folder.path() / "game");
}

}  // namespace
