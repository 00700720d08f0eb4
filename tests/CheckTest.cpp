/*
 * Runs the campaign checker over whole game folders, some kept in the source tree and some written
 * on the spot, and compares the findings it returns. Tests compare as much of a finding as they
 * need: the full printed report, the code with its severity, or the file and line with the code.
 * Some hand the checker a folder outright; others use ProgramGameFolder() or relative paths and so
 * need a live TestFolder that those resolve to. The last tests build small modules with Module(),
 * and the final one passes the findings on to the campaign map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "check/CampaignMap.h"
#include "check/Checker.h"
#include "check/Findings.h"
#include "engine/ModuleFile.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/GameFolder.h"
#include "tests/TestFolder.h"

namespace fs = std::filesystem;
using check::Finding;
using check::Severity;

namespace {

const fs::path kSource = SKAZ_SOURCE_DIR;

// The findings of Folder, named as the tool names them from the folder it is started in.
std::vector<Finding> CheckIn(const fs::path& folder) {
  // canonical makes the path absolute and throws when the folder does not exist, so a wrong path
  // fails the test instead of being checked as an empty campaign.
  return check::CheckCampaign(GameFolder(fs::canonical(folder)));
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the line ends as they are in the file, since the report is compared byte for
  // byte. A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CheckTest, FaultsFolderGivesItsExpectedReport) {
  // The order, line numbers and wording of the report all count here: a change to the fixture or
  // to a message needs the same change in faults-expected.txt.
  const std::vector<Finding> findings = CheckIn(kSource / "tests/check/faults");
  std::ostringstream report;
  check::PrintText(findings, report);
  EXPECT_EQ(report.str(), ReadFile(kSource / "tests/check/faults-expected.txt"));
  EXPECT_EQ(check::ExitCodeOf(findings), 1);
}

// One fault of each kind is in the fixture, with the severity its kind has.
TEST(CheckTest, FaultsFolderHasEveryKind) {
  // The sets must be equal, so a kind that the fixture gives but this list lacks fails the test
  // just as a listed kind not found does. A code given with two severities would show as an extra
  // pair. Faults that need a folder of their own, such as script-missing, texts-short and
  // module-too-large, are not listed; tests below write those folders.
  const std::set<std::pair<std::string, Severity>> expected = {
      {"module-missing", Severity::kError},
      {"page-missing", Severity::kError},
      {"picture-missing", Severity::kWarning},
      {"count-unreadable", Severity::kWarning},
      {"pool-missing", Severity::kWarning},
      {"script-blank-start", Severity::kWarning},
      {"script-stop", Severity::kNote},
      {"encounter-no-module-line", Severity::kNote},
      {"go-no-line", Severity::kError},
      {"go-no-module", Severity::kError},
      {"go-hash", Severity::kError},
      {"go-inert", Severity::kWarning},
      {"go-empty", Severity::kNote},
      {"go-not-hero", Severity::kWarning},
      {"stuck", Severity::kError},
      {"unreachable", Severity::kWarning},
      {"reward-loop", Severity::kWarning},
      {"answer-empty", Severity::kWarning},
      {"answers-over-five", Severity::kWarning},
      {"face-hero-misspelt", Severity::kWarning},
      {"res-bounds", Severity::kWarning},
      {"res-number", Severity::kWarning},
      {"res-unknown", Severity::kNote},
      {"template-open", Severity::kWarning},
      {"line-unnumbered", Severity::kError},
      {"above-editor", Severity::kWarning},
      {"above-player", Severity::kWarning},
      {"portrait-missing", Severity::kWarning},
      {"text-cut", Severity::kWarning},
      {"answer-cut", Severity::kWarning},
      {"label-cut", Severity::kWarning},
      {"word-cut", Severity::kWarning},
      {"text-long", Severity::kWarning},
      {"picture-too-large", Severity::kError},
      {"picture-scans", Severity::kError},
      {"picture-unreadable", Severity::kError},
      {"link-outside", Severity::kError},
      {"not-text", Severity::kWarning},
      {"utf8", Severity::kWarning},
      {"module-utf8", Severity::kError},
      {"module-utf16", Severity::kNote},
      {"name-case", Severity::kNote},
      {"module-twice", Severity::kWarning},
      {"module-unused", Severity::kNote},
      {"module-outside", Severity::kWarning},
      {"item-missing", Severity::kWarning},
  };
  std::set<std::pair<std::string, Severity>> found;
  for (const Finding& finding : CheckIn(kSource / "tests/check/faults")) {
    // Repeats of a kind fall together in the set, so the fixture may hold a fault more than once.
    found.emplace(finding.code, finding.severity);
  }
  EXPECT_EQ(found, expected);
}

// Each check reads the folder it is given, not the one the process stands in, so that two
// campaigns can be checked at once: one on a thread of its own while the other is checked here.
TEST(CheckTest, TwoFoldersAreCheckedSideBySide) {
  // Kept alive through the test so that the process stands in neither of the two folders being
  // checked.
  const TestFolder elsewhere;
  // These two runs, one after the other, are the reference for the runs side by side below.
  const std::vector<Finding> faults = CheckIn(kSource / "tests/check/faults");
  const std::vector<Finding> demo = CheckIn(kSource / "demo");
  // The exit codes must differ, 1 against 0; otherwise a mix-up of the two folders could pass
  // unseen.
  ASSERT_EQ(check::ExitCodeOf(faults), 1);
  ASSERT_EQ(check::ExitCodeOf(demo), 0);
  std::vector<Finding> faultsOnThread;
  std::thread worker([&] { faultsOnThread = CheckIn(kSource / "tests/check/faults"); });
  const std::vector<Finding> demoHere = CheckIn(kSource / "demo");
  // The thread writes faultsOnThread through a reference, so it must have ended before the
  // comparison reads it.
  worker.join();
  EXPECT_EQ(faultsOnThread, faults);
  EXPECT_EQ(demoHere, demo);
  EXPECT_TRUE(check::CheckCampaign(elsewhere.Game()).size() > 0) << "an empty folder has no script";
}

TEST(CheckTest, DemoHasNoErrorOrWarning) {
  for (const Finding& finding : CheckIn(kSource / "demo")) {
    EXPECT_EQ(finding.severity, Severity::kNote)
        << finding.file << ':' << finding.line << ' ' << finding.code;
  }
}

TEST(CheckTest, TextsFollowTheGamesLanguage) {
  const TestFolder folder;
  // The setting picks two things at once, both seen in the one finding: the module folder,
  // modules/en, and the language of the message.
  folder.Write("settings.ini", "[Language]\r\nDefault=en\r\n");
  folder.Write("init.txt", "*none\r\n");
  const std::vector<Finding> findings = check::CheckCampaign(ProgramGameFolder());
  ASSERT_FALSE(findings.empty());
  // Only the first finding is compared, so findings about other files may follow it.
  EXPECT_EQ(findings[0], (Finding{"init.txt", 1, Severity::kError, "module-missing",
                                  "no module file modules/en/none.mdl: the player sees an empty "
                                  "page; create the module or mend the name"}));
}

// A module too large to read was once told as missing, and the game showed a blank page.
TEST(CheckTest, AModuleTooLargeIsSaidToBeSo) {
  const TestFolder folder;
  folder.Write("init.txt", "*huge\r\n");
  // Write gives back the path of the empty file, and resize_file stretches it to one byte over the
  // limit with no need to build 64 MB in memory.
  fs::resize_file(folder.Write("modules/ru/huge.mdl", ""), files::kMaxFileSize + 1);
  const std::vector<Finding> findings = check::CheckCampaign(ProgramGameFolder());
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0],
            (Finding{"init.txt", 1, Severity::kError, "module-too-large",
                     std::string("modules/ru/huge.mdl: модуль больше 64 МБ: игра его не прочтёт; "
                                 "разделите модуль"_cp)}));
  // The game's own reader must refuse the same file with an Error, so that the finding and the
  // game agree.
  EXPECT_THROW(module_file::ReadPlayerModule(folder.path() / "modules/ru/huge.mdl"), Error);
}

// Folders the game cannot start from at all: the finding stands for the file as a whole.
TEST(CheckTest, MissingFilesAreFoundAsWholes) {
  // Each case pairs the files to write with the finding wanted. The cases build on each other: no
  // file at all, then an empty script, then a text file of two lines, which is too few. The
  // message is left empty because it is not compared.
  const std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, Finding>> cases = {
      {{}, {"init.txt", 0, Severity::kError, "script-missing", ""}},
      {{{"init.txt", ""}}, {"strings/ru/game.txt", 0, Severity::kError, "texts-missing", ""}},
      {{{"init.txt", ""}, {"strings/ru/game.txt", "1\r\n2\r\n"}},
       {"strings/ru/game.txt", 0, Severity::kError, "texts-short", ""}},
  };
  for (const auto& [files, wanted] : cases) {
    // Named again for the lambda: clang 14 cannot capture a structured binding.
    const Finding& expected = wanted;
    const TestFolder folder;
    for (const auto& [name, bytes] : files) folder.Write(name, bytes);
    const std::vector<Finding> findings = check::CheckCampaign(ProgramGameFolder());
    // Looks for the code anywhere in the list, since a folder this bare may give other findings
    // too.
    const auto found = std::find_if(findings.begin(), findings.end(), [&](const Finding& finding) {
      return finding.code == expected.code;
    });
    // Must be an ASSERT: the lines below read through found, which is not allowed at the end of
    // the list.
    ASSERT_NE(found, findings.end()) << expected.code;
    EXPECT_EQ(found->file, expected.file);
    EXPECT_EQ(found->line, expected.line);
    EXPECT_EQ(found->severity, expected.severity);
  }
}

// The game follows links that stay inside its folder and refuses those that lead out; the checks
// report the second, and check no module the game would not read.
TEST(CheckTest, OnlyLinksOutOfTheFolderAreFaults) {
  const TestFolder folder;
  // A sibling of the test folder, not a child, so that a link to it really leads out.
  const fs::path outside = folder.path().string() + "-outside";
  fs::create_directory(outside);
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before the check runs.
  std::ofstream(outside / "far.mdl") << "[1]\r\nLine=1\r\nFace=NPC\r\nText=far\r\nGo=\r\nRes=\r\n";
  folder.Write("init.txt", "*alias\r\n");
  folder.Write("modules/ru/real.mdl", "[1]\r\nLine=1\r\nFace=NPC\r\nText=real\r\n");
  // A link's target is read from the folder the link lies in, so real.mdl here means
  // modules/ru/real.mdl and the link stays inside. The link's own path is relative to the current
  // folder, which must be the test folder.
  fs::create_symlink("real.mdl", "modules/ru/alias.mdl");
  fs::create_symlink(outside / "far.mdl", "modules/ru/far.mdl");
  // A linked folder is reported once under its own name, not by the files in it.
  fs::create_symlink(outside, "bases");
  std::vector<std::string> linksOut;
  for (const Finding& finding : check::CheckCampaign(ProgramGameFolder())) {
    if (finding.code == "link-outside") {
      linksOut.push_back(finding.file);
    } else {
      EXPECT_NE(finding.file, "modules/ru/far.mdl") << finding.code << " of a module never read";
    }
  }
  // The outside folder is not under the test folder, so it is removed here by hand. The check in
  // the loop is an EXPECT, which does not leave the test, so a failure there still reaches this
  // line.
  fs::remove_all(outside);
  // Compared as a list, so the order counts as well; alias.mdl must be absent from it.
  EXPECT_EQ(linksOut, (std::vector<std::string>{"bases", "modules/ru/far.mdl"}));
}

TEST(CheckTest, JsonIsOneArrayInUtf8) {
  // The first text covers the hard characters: quotes and the backslash each gain a backslash, and
  // the three Cyrillic letters, one byte each in Cp1251, become two bytes each in UTF-8. The tab
  // in the second must come out as the two characters \t.
  const std::vector<Finding> findings = {
      {"init.txt", 2, Severity::kError, "module-missing", std::string("\"Лес\"\\"_cp)},
      {"strings/ru/game.txt", 0, Severity::kNote, "name-case", "a\tb"}};
  std::ostringstream out;
  check::PrintJson(findings, out);
  EXPECT_EQ(out.str(),
            "[\n"
            "  {\"file\": \"init.txt\", \"line\": 2, \"severity\": \"error\", \"code\": "
            "\"module-missing\", \"text\": \"\\\"\xD0\x9B\xD0\xB5\xD1\x81\\\"\\\\\"},\n"
            "  {\"file\": \"strings/ru/game.txt\", \"line\": 0, \"severity\": \"note\", \"code\": "
            "\"name-case\", \"text\": \"a\\tb\"}\n"
            "]\n");
  // With no findings the brackets stand on one line, unlike the array above, which breaks after
  // the opening one.
  std::ostringstream empty;
  check::PrintJson({}, empty);
  EXPECT_EQ(empty.str(), "[]\n");
}

TEST(CheckTest, ExitCodeIsOneOnlyForAnError) {
  const std::vector<std::pair<Severity, int>> cases = {
      {Severity::kError, 1}, {Severity::kWarning, 0}, {Severity::kNote, 0}};
  for (const auto& [severity, code] : cases) {
    EXPECT_EQ(check::ExitCodeOf({{"init.txt", 1, severity, "x", "y"}}), code);
  }
  EXPECT_EQ(check::ExitCodeOf({}), 0);
}

namespace {

// A module file of lines given as Face, Text, Go and Res, numbered from 1.
std::string Module(const std::vector<std::vector<std::string>>& lines) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string k = std::to_string(i + 1);
    bytes += "[" + k + "]\r\nLine=" + k + "\r\nFace=" + lines[i][0] + "\r\nText=" + lines[i][1] +
             "\r\nGo=" + lines[i][2] + "\r\nRes=" + lines[i][3] + "\r\n";
  }
  return bytes;
}

const std::string kHero = std::string("Герой"_cp);

// Where a finding stands and what kind it is.
using Place = std::pair<std::string, std::string>;  // "FILE:LINE", code

// The findings in given must be there and those in notGiven must not. A finding in neither set is
// ignored, so a case need not supply files that have no bearing on it, such as the game's texts.
struct Campaign {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::set<Place> given;
  std::set<Place> notGiven;
};

}  // namespace

// The campaign as the game plays it, across its modules: each case gives its findings and not
// those that a check of one module at a time would give or miss.
TEST(CheckTest, TheCampaignIsCheckedAcrossItsModules) {
  const std::string deadEnd = Module({{"NPC", "Cellar", "", ""},
                                      {kHero, "On", "4", ""},
                                      {kHero, "Astray", "999", ""},
                                      {"NPC", "Dead end", "", ""}});
  // A module with a proper way out, Go=-1, for cases where the module itself should not be at
  // fault.
  const std::string ends = Module({{"NPC", "End", "", ""}, {kHero, "Bye", "-1", ""}});
  // Where a fault spans modules, the finding stands at the answer that causes it. The script plays
  // river after hut, and hut also jumps there, so module-twice is at hut's row 7, not in river. In
  // the reward loop it is at the answer that gives G+5, not at the one that leads back. An unused
  // module still has its bad Go reported, but not stuck. For the catalogue, G+1|3 and G+2 give
  // gold and so need an entry for it, while G+0 gives nothing and needs none.
  const Campaign campaigns[] = {
      {"a sub-folder module with faults, reached by a backslash",
       {{"init.txt", "*late\\cellar\r\n*last\r\n"},
        {"modules/ru/late/cellar.mdl", deadEnd},
        {"modules/ru/last.mdl", ends}},
       {{"modules/ru/late/cellar.mdl:13", "go-no-line"},
        {"modules/ru/late/cellar.mdl:19", "stuck"}},
       {{"modules/ru/late/cellar.mdl:0", "module-unused"}}},
      {"a module in the script and jumped to",
       {{"init.txt", "*hut\r\n*river\r\n"},
        {"modules/ru/hut.mdl", Module({{"NPC", "Hut", "", ""}, {kHero, "River", "*river", ""}})},
        {"modules/ru/river.mdl", ends}},
       {{"modules/ru/hut.mdl:7", "module-twice"}},
       {{"modules/ru/river.mdl:7", "module-twice"}}},
      {"jumps from two modules of the script into a third",
       {{"init.txt", "*a\r\n*b\r\n"},
        {"modules/ru/a.mdl", Module({{"NPC", "A", "", ""}, {kHero, "C", "*c", ""}})},
        {"modules/ru/b.mdl", Module({{"NPC", "B", "", ""}, {kHero, "C", "*c", ""}})},
        {"modules/ru/c.mdl", ends}},
       {{"modules/ru/a.mdl:7", "module-twice"}, {"modules/ru/b.mdl:7", "module-twice"}},
       {{"modules/ru/c.mdl:0", "module-unused"}}},
      {"a reward loop through two modules",
       {{"init.txt", "*hut\r\n"},
        {"modules/ru/hut.mdl", Module({{"NPC", "Hut", "", ""}, {kHero, "River", "*river", "G+5"}})},
        {"modules/ru/river.mdl", Module({{"NPC", "River", "", ""}, {kHero, "Back", "*hut", ""}})}},
       {{"modules/ru/hut.mdl:7", "reward-loop"}},
       {{"modules/ru/river.mdl:7", "reward-loop"}}},
      {"an unused module is checked for its own faults only",
       {{"init.txt", "*last\r\n"},
        {"modules/ru/last.mdl", ends},
        {"modules/ru/epilogue.mdl", Module({{"NPC", "Epilogue", "", ""}, {kHero, "X", "77", ""}})}},
       {{"modules/ru/epilogue.mdl:0", "module-unused"},
        {"modules/ru/epilogue.mdl:7", "go-no-line"}},
       {{"modules/ru/epilogue.mdl:1", "stuck"}, {"modules/ru/last.mdl:0", "module-unused"}}},
      {"gold given and a catalogue without it",
       {{"init.txt", "*last\r\n"},
        {"modules/ru/last.mdl", Module({{"NPC", "End", "", ""}, {kHero, "Bye", "-1", "G+1|3"}})}},
       {{"bases/items.dat:0", "item-missing"}},
       {}},
      {"gold given and the catalogue's gold",
       {{"init.txt", "*last\r\n"},
        {"modules/ru/last.mdl", Module({{"NPC", "End", "", ""}, {kHero, "Bye", "-1", "G+2"}})},
        {"bases/items.dat", "[1]\r\nName=gold\r\nID=1\r\n"}},
       {},
       {{"bases/items.dat:0", "item-missing"}}},
      {"no reward at all, and no catalogue",
       {{"init.txt", "*last\r\n"},
        {"modules/ru/last.mdl", Module({{"NPC", "End", "", ""}, {kHero, "Bye", "-1", "G+0"}})}},
       {},
       {{"bases/items.dat:0", "item-missing"}}},
      {"a module outside the language folder",
       {{"init.txt", "*last\r\n"}, {"modules/ru/last.mdl", ends}, {"modules/last.mdl", ends}},
       {{"modules/last.mdl:0", "module-outside"}},
       {{"modules/last.mdl:1", "stuck"}}},
  };
  for (const Campaign& campaign : campaigns) {
    // Made anew in each pass, so that no file of one campaign is left for the next.
    const TestFolder folder;
    for (const auto& [name, bytes] : campaign.files) folder.Write(name, bytes);
    std::set<Place> found;
    for (const Finding& finding : check::CheckCampaign(folder.Game())) {
      found.emplace(finding.file + ":" + std::to_string(finding.line), finding.code);
    }
    for (const Place& place : campaign.given) {
      EXPECT_TRUE(found.contains(place))
          << campaign.name << ": " << place.first << ' ' << place.second;
    }
    for (const Place& place : campaign.notGiven) {
      EXPECT_FALSE(found.contains(place))
          << campaign.name << ": " << place.first << ' ' << place.second;
    }
  }
}

// The campaign map of the demo: its modules in the order the script plays them, each with its
// lines, and the ways between them; a module named but missing and one nothing plays, as such.
TEST(CheckTest, TheCampaignMapShowsTheModulesAndTheirWays) {
  // GameFolder::Current() takes the folder the process stands in, so the lambda moves there and
  // goes back once the graph is built. The current folder belongs to the whole process, so this
  // must not run beside a thread that uses relative paths.
  const auto graphOf = [](const fs::path& folder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const GameFolder game = GameFolder::Current();
    campaign_map::Graph graph = campaign_map::Build(game, check::CheckCampaign(game));
    fs::current_path(previous);
    return graph;
  };
  const campaign_map::Graph demo = graphOf(kSource / "demo");
  std::vector<std::string> nodes;
  for (const campaign_map::Node& node : demo.nodes) {
    // A node becomes its name, lines, errors and warnings, then a word for each flag that is set.
    // As "prologue 19 0 0" has no word after it, the comparison also proves that the module is
    // neither missing nor unused.
    nodes.push_back(node.name + " " + std::to_string(node.lines) + " " +
                    std::to_string(node.errors) + " " + std::to_string(node.warnings) +
                    (node.missing ? " missing" : "") + (node.unused ? " unused" : ""));
  }
  // The modules along the script come first; cellar, reached only by jumps from mill, comes after
  // them.
  EXPECT_EQ(nodes, (std::vector<std::string>{"prologue 19 0 0", "mill 10 0 0", "ruins 9 0 0",
                                             "epilogue 3 0 0", "cellar 7 0 0"}));
  std::vector<std::string> edges;
  for (const campaign_map::Edge& edge : demo.edges) {
    edges.push_back(edge.from + ">" + edge.to + " " + campaign_map::KindName(edge.kind) + " " +
                    std::to_string(edge.line));
  }
  EXPECT_EQ(edges, (std::vector<std::string>{"prologue>mill encounter 3", "mill>ruins encounter 5",
                                             "ruins>epilogue script 7", "mill>cellar jump 5",
                                             "mill>cellar jump 9"}));

  const TestFolder folder;
  // The script names one module that has no file, and spare.mdl below is a file that nothing
  // names.
  folder.Write("init.txt", "*start\r\n*nowhere\r\n");
  folder.Write("modules/ru/start.mdl", Module({{"NPC", "Start", "", ""}, {kHero, "On", "-1", ""}}));
  folder.Write("modules/ru/spare.mdl", Module({{"NPC", "Spare", "", ""}}));
  const campaign_map::Graph campaign = graphOf(folder.path());
  // Stops the test here if the count is wrong, as the lines below index up to node 2. The missing
  // module keeps its place in the script's order, and the unused one comes last.
  ASSERT_EQ(campaign.nodes.size(), 3U);
  EXPECT_EQ(campaign.nodes[1].name, "nowhere");
  EXPECT_TRUE(campaign.nodes[1].missing);
  EXPECT_EQ(campaign.nodes[2].name, "spare");
  EXPECT_TRUE(campaign.nodes[2].unused);
  EXPECT_FALSE(campaign.nodes[0].unused || campaign.nodes[0].missing);
}
