// Whole campaigns played by the checker, on a small campaign whose dead end and loop are known and
// on the bundled demo.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stop_token>

#include "bench/GeneratedCampaign.h"
#include "check/PlayFiles.h"
#include "check/Playthroughs.h"
#include "graphics/Pictures.h"
#include "platform/Error.h"
#include "platform/GameFolder.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// What one set of options gives: the exit code and parsed JSON come from a first run, the plain
// text from a second run with the same options.
struct Result {
  int code = 0;
  QJsonObject json;
  std::string text;
};

// Runs the playthroughs twice, since a run writes either JSON or text. The options are taken by
// value, so switching json here leaves the caller's copy alone. The second run's code is dropped,
// and comparing json with text relies on both runs playing alike.
Result Play(PlayOptions options) {
  Result result;
  std::ostringstream out;
  options.json = true;
  result.code = RunPlaythroughs(ProgramGameFolder(), options, out);
  // Output that does not parse becomes an empty object, whose numbers all read as 0. A test that
  // expects zeros therefore needs another check that the report was there.
  result.json = QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
  options.json = false;
  std::ostringstream text;
  RunPlaythroughs(ProgramGameFolder(), options, text);
  result.text = text.str();
  return result;
}

// Tells two kinds of absence apart: 0 is a line the report lists but no playthrough showed, -1 a
// line the report does not list at all.
int Shown(const QJsonObject& json, const char* module, int line) {
  for (const QJsonValue& entry : json[QStringLiteral("lines")].toArray()) {
    const QJsonObject o = entry.toObject();
    if (o[QStringLiteral("module")].toString() == QLatin1String(module) &&
        o[QStringLiteral("line")].toInt() == line) {
      return o[QStringLiteral("shown")].toInt();
    }
  }
  return -1;
}

// Gives each test its own copy of the crossroads fixture, so a test may rewrite a module without
// changing the fixture or another test.
class Crossroads : public ::testing::Test {
 protected:
  Crossroads() {
    fs::copy(SKAZ_PLAY_FIXTURES "/crossroads", folder.path(), fs::copy_options::recursive);
  }
  TestFolder folder;
};

TEST_F(Crossroads, FindsTheDeadEndAndTheLoopWithSeedsThatReplayThem) {
  PlayOptions options;
  options.count = 40;
  options.seed = 7;
  // A playthrough going round the circle has no end of its own. It is counted as looped when it
  // reaches this many turns.
  options.turnLimit = 200;
  const Result all = Play(options);
  EXPECT_EQ(all.code, 1);
  const QJsonObject& j = all.json;
  EXPECT_EQ(j[QStringLiteral("played")].toInt(), 40);
  EXPECT_GT(j[QStringLiteral("ended")].toInt(), 0);
  EXPECT_GT(j[QStringLiteral("stuck")].toInt(), 0);
  EXPECT_GT(j[QStringLiteral("looped")].toInt(), 0);
  // The three outcomes exclude each other and leave none out: together they must make exactly the
  // 40 played.
  EXPECT_EQ(j[QStringLiteral("ended")].toInt() + j[QStringLiteral("stuck")].toInt() +
                j[QStringLiteral("looped")].toInt(),
            40);
  EXPECT_EQ(Shown(j, "start", 11), 0) << "no answer leads to it";
  EXPECT_EQ(j[QStringLiteral("lines")].toArray().first()[QStringLiteral("shown")].toInt(), 0)
      << "lines never shown come first";
  const QJsonArray messages = j[QStringLiteral("messages")].toArray();
  // All 40 playthroughs together leave a single message. The assertion stops the test here because
  // the next line reads the first element.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0][QStringLiteral("text")].toString().contains(QStringLiteral("gone.mdl")));

  // Takes the first seed reported for each kind of failure and plays it alone. It must fail in the
  // same way, or the seed in a report would be of no use for finding the fault in the campaign.
  for (const char* kind : {"stuck", "looped"}) {
    // Copying the options keeps the limit of 200 turns, so the replay is judged as the first run
    // was.
    PlayOptions replay = options;
    replay.count = 1;
    // Read as a 64-bit number: toInt would give 0 for a seed too large for an int.
    replay.seed = static_cast<std::uint64_t>(
        j[QStringLiteral("first_%1_seed").arg(QLatin1String(kind))].toInteger());
    replay.trace = true;
    const Result one = Play(replay);
    EXPECT_EQ(one.code, 1) << kind;
    EXPECT_EQ(one.json[QLatin1String(kind)].toInt(), 1) << kind;
    // A run of one reports the seed it was given, so the first playthrough of a run uses the run's
    // seed unchanged.
    EXPECT_EQ(one.json[QStringLiteral("first_%1_seed").arg(QLatin1String(kind))].toInteger(),
              static_cast<qint64>(replay.seed));
    EXPECT_NE(one.text.find("end: " + std::string(kind)), std::string::npos) << one.text;
  }
  EXPECT_NE(all.text.find("Played: 40;"), std::string::npos) << all.text;
}

TEST_F(Crossroads, TheSameSeedPlaysTheSameCampaigns) {
  PlayOptions options;
  options.count = 10;
  options.turnLimit = 50;
  options.trace = true;
  // The trace is part of the text, so the comparison covers the turns taken and not just the
  // totals, which could agree by chance.
  EXPECT_EQ(Play(options).text, Play(options).text);
}

// With everyAnswer the counts are exact, not just above zero, and no seed or turn limit has to be
// chosen.
TEST_F(Crossroads, EveryAnswerOnceReachesEveryLineThatCanBeShown) {
  PlayOptions options;
  options.everyAnswer = true;
  const Result all = Play(options);
  EXPECT_EQ(all.code, 1);
  EXPECT_EQ(all.json[QStringLiteral("stuck")].toInt(), 1);
  EXPECT_EQ(all.json[QStringLiteral("ended")].toInt(), 1);
  EXPECT_EQ(all.json[QStringLiteral("looped")].toInt(), 0) << "the circle is cut where it closes";
  // The way to the dead end is given here as the list of answers taken, where a random run gives a
  // seed.
  EXPECT_EQ(all.json[QStringLiteral("first_stuck_answers")].toArray(), QJsonArray({1}));
  for (const QJsonValue& entry : all.json[QStringLiteral("lines")].toArray()) {
    const QJsonObject o = entry.toObject();
    const bool unreachable = o[QStringLiteral("line")].toInt() == 11;
    EXPECT_EQ(o[QStringLiteral("shown")].toInt() == 0, unreachable)
        << o[QStringLiteral("module")].toString().toStdString() << " "
        << o[QStringLiteral("line")].toInt();
  }
}

// Both runs happen in one process, so module contents kept from the first run would show up as -1
// in the second.
TEST_F(Crossroads, AModuleChangedBetweenTwoRunsIsReadAnew) {
  PlayOptions options;
  options.count = 20;
  options.turnLimit = 50;
  EXPECT_EQ(Shown(Play(options).json, "start", 12), -1) << "no such line yet";
  const std::string module = folder.Read("modules/en/start.mdl");
  folder.Write("modules/en/start.mdl", module + "[12]\r\nLine=12\r\nFace=NPC\r\nText=New\r\n");
  EXPECT_EQ(Shown(Play(options).json, "start", 12), 0) << "the new line is listed, never shown";
}

// The same seed gives the same results byte for byte on one thread and on four, the order of the
// messages, the first seeds and the trace included.
struct JobsCase {
  const char* name;
  const char* folder;
  std::int32_t count;
  bool trace;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JobsCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const JobsCase& jobsCase, std::ostream* out) {
  *out << jobsCase.name;
}

// Has no members because the folder to copy depends on the parameter; the test body does the
// copying.
class SameOnEveryNumberOfThreads : public ::testing::TestWithParam<JobsCase> {};

TEST_P(SameOnEveryNumberOfThreads, GivesTheReportOfOneThread) {
  TestFolder folder;
  fs::copy(GetParam().folder, folder.path(), fs::copy_options::recursive);
  PlayOptions options;
  options.count = GetParam().count;
  options.seed = 7;
  options.turnLimit = 200;
  options.trace = GetParam().trace;
  options.jobs = 1;
  const Result one = Play(options);
  options.jobs = 4;
  const Result four = Play(options);
  EXPECT_EQ(one.code, four.code);
  EXPECT_EQ(one.text, four.text);
  EXPECT_EQ(one.json, four.json);
  // Two empty reports would also be equal, so this makes sure there was something to compare.
  EXPECT_FALSE(one.json.isEmpty());
}

// The last argument turns each case's name into the end of its test name. GoogleTest needs these
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Campaigns, SameOnEveryNumberOfThreads,
    ::testing::Values(JobsCase{"demo", SKAZ_DEMO_FOLDER, 300, false},
                      JobsCase{"crossroads", SKAZ_PLAY_FIXTURES "/crossroads", 200, false},
                      JobsCase{"crossroads_traced", SKAZ_PLAY_FIXTURES "/crossroads", 30, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Crossroads, ShowsItsProgressOnlyWithoutJson) {
  PlayOptions options;
  options.count = 40;
  options.turnLimit = 50;
  // No delay before progress is shown; otherwise a run this short could end before it printed any.
  options.progressDelay = std::chrono::milliseconds(0);
  std::ostringstream out;
  std::ostringstream progress;
  RunPlaythroughs(ProgramGameFolder(), options, out, &progress);
  // The carriage return lets each count overwrite the one before it. The last one told must be the
  // full count, 40 of 40.
  EXPECT_NE(progress.str().find("\rPlayed 40 of 40\u2026"), std::string::npos) << progress.str();
  EXPECT_EQ(out.str().find("\u2026"), std::string::npos) << "the report itself has none";
  options.json = true;
  std::ostringstream json;
  std::ostringstream none;
  RunPlaythroughs(ProgramGameFolder(), options, json, &none);
  // The stream is passed here as well, so it is the json option that keeps progress silent.
  EXPECT_EQ(none.str(), "");
}

// The counts the editor's maps are coloured by: each line and module by the playthroughs that
// showed it, each ending by those that ended there, and where each one that went wrong was.
TEST_F(Crossroads, CountsWhatThePlaythroughsShowedPlaceByPlace) {
  PlayOptions options;
  options.count = 300;
  options.seed = 7;
  options.turnLimit = 200;
  const CampaignPlays plays(ProgramGameFolder());
  // An empty stop token can never ask for a stop, so this run must come back with counts.
  const std::optional<PlayCounts> counts = plays.Play(options, {}, [](std::int64_t) {});
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->played, 300);
  EXPECT_EQ(counts->ended + counts->stuck + counts->looped, 300);
  const PlayCounts::Module* start = counts->Of("START");
  const PlayCounts::Module* finale = counts->Of("finale");
  ASSERT_TRUE(start && finale) << "found by the game's rule of names";
  EXPECT_EQ(counts->Of("gone"), nullptr) << "a module without a file";
  EXPECT_EQ(start->played, 300);
  EXPECT_EQ(start->AtRow(0)->shown, 300) << "each playthrough counts once, however often shown";
  // Rows count from 0 while the number is the text in the module: row 10 holds line "11". Row 11
  // is past the last one and gives null.
  EXPECT_EQ(start->AtRow(10)->shown, 0) << "no answer leads to line 11";
  EXPECT_EQ(start->AtRow(10)->number, "11");
  EXPECT_EQ(start->AtRow(11), nullptr);
  EXPECT_GT(finale->played, 0);
  EXPECT_EQ(finale->played, finale->AtRow(0)->shown);
  EXPECT_EQ(finale->endedByAnswer, counts->ended) << "only its -1 ends the campaign";
  EXPECT_EQ(start->endedByAnswer, 0) << "the -1 of a module before the last leads on";
  EXPECT_EQ(start->AtRow(5)->ended, 0) << "a page without answers before the last module";

  // At most 100 seeds are kept for each kind: 60 stuck playthroughs would leave 60 seeds, 150
  // would leave 100. The counts themselves are not capped.
  ASSERT_EQ(counts->stuckSeeds.size(),
            std::min<std::size_t>(static_cast<std::size_t>(counts->stuck), 100));
  ASSERT_EQ(counts->loopedSeeds.size(),
            std::min<std::size_t>(static_cast<std::size_t>(counts->looped), 100));
  for (const PlayCounts::Seed& stuck : counts->stuckSeeds) {
    EXPECT_EQ(stuck.module, "start");
    // The pit, or the page whose last answer leads into the module that is gone.
    EXPECT_TRUE(stuck.row == 5 || stuck.row == 0) << stuck.row;
  }
  for (const PlayCounts::Seed& looped : counts->loopedSeeds) {
    // Equal to the turn limit set above, since reaching it is what makes a playthrough looped.
    EXPECT_EQ(looped.turns, 200);
    EXPECT_TRUE(looped.row >= 6 && looped.row <= 9) << "on the path in a circle: " << looped.row;
  }
  // The seeds must come in ascending order, so the front one is the first failure of the run.
  EXPECT_TRUE(std::is_sorted(
      counts->loopedSeeds.begin(), counts->loopedSeeds.end(),
      [](const PlayCounts::Seed& a, const PlayCounts::Seed& b) { return a.seed < b.seed; }));

  // The same options through the command's report must name the same first seed and count, so the
  // maps and the report cannot disagree.
  const Result report = Play(options);
  EXPECT_EQ(report.json[QStringLiteral("first_stuck_seed")].toInteger(),
            static_cast<qint64>(counts->stuckSeeds.front().seed))
      << "the run of skaz-check --play";
  EXPECT_EQ(report.json[QStringLiteral("stuck")].toInt(), counts->stuck);
}

// Each thread stops between two answers once a stop is requested, and a run stopped short has no
// counts: a part of a run would colour the maps as if it were all.
TEST_F(Crossroads, AStopEndsTheRunWithoutCounts) {
  const CampaignPlays plays(ProgramGameFolder());
  PlayOptions options;
  options.count = 100;
  // Stopped before it starts: even a run of 100 must then return nothing.
  std::stop_source before;
  before.request_stop();
  EXPECT_FALSE(plays.Play(options, before.get_token(), [](std::int64_t) {}));

  std::stop_source during;
  std::int64_t told = -1;
  // Far more than can be played before the first progress call asks for the stop, yet still within
  // a 32-bit count.
  options.count = 100000000;
  const std::optional<PlayCounts> stopped =
      plays.Play(options, during.get_token(), [&](std::int64_t played) {
        told = played;
        during.request_stop();
      });
  EXPECT_FALSE(stopped);
  EXPECT_LT(told, 100000000) << "told how far it got, and stopped long before the end";
}

TEST(DemoPlaythroughs, EveryAnswerReachesEveryLineOfTheDemo) {
  TestFolder folder;
  fs::copy(SKAZ_DEMO_FOLDER, folder.path(), fs::copy_options::recursive);
  PlayOptions options;
  options.everyAnswer = true;
  const Result all = Play(options);
  EXPECT_EQ(all.code, 0) << all.text;
  EXPECT_GT(all.json[QStringLiteral("ended")].toInt(), 0);
  EXPECT_EQ(all.json[QStringLiteral("stuck")].toInt(), 0);
  const QJsonArray lines = all.json[QStringLiteral("lines")].toArray();
  // Tied to the demo's content: adding or removing a line there means changing this number.
  EXPECT_EQ(lines.size(), 48) << "every line of the five modules";
  for (const QJsonValue& entry : lines) {
    const QJsonObject o = entry.toObject();
    EXPECT_GT(o[QStringLiteral("shown")].toInt(), 0)
        << o[QStringLiteral("module")].toString().toStdString() << " "
        << o[QStringLiteral("line")].toInt();
  }
  EXPECT_TRUE(all.json[QStringLiteral("messages")].toArray().isEmpty()) << all.text;
}

TEST(DemoPlaythroughs, RandomPlaythroughsOfTheDemoAllEnd) {
  TestFolder folder;
  fs::copy(SKAZ_DEMO_FOLDER, folder.path(), fs::copy_options::recursive);
  PlayOptions options;
  options.count = 50;
  const Result all = Play(options);
  EXPECT_EQ(all.code, 0) << all.text;
  EXPECT_EQ(all.json[QStringLiteral("ended")].toInt(), 50);
  EXPECT_GT(all.json[QStringLiteral("gold")][QStringLiteral("max")].toInt(), 0);
  // The report on the demo is in Russian, where the one on crossroads begins with "Played:".
  EXPECT_NE(all.text.find("Сыграно: 50;"), std::string::npos) << all.text;
}

// The benches' campaign pays one to three gold on the way out of each module, which the game
// gives only where the folder's catalogue has gold.
TEST(BenchCampaign, PaysTheGoldOfEveryModuleItLeaves) {
  const GeneratedCampaign campaign(2);
  PlayOptions options;
  options.count = 20;
  const Result all = Play(options);
  EXPECT_EQ(all.json[QStringLiteral("ended")].toInt(), 20) << all.text;
  // With two modules paying 1 to 3 gold each, a playthrough earns from 2 × 1 = 2 to 2 × 3 = 6.
  EXPECT_GE(all.json[QStringLiteral("gold")][QStringLiteral("min")].toInt(), 2) << all.text;
  EXPECT_LE(all.json[QStringLiteral("gold")][QStringLiteral("max")].toInt(), 6) << all.text;
}

// Which names are pictures is the picture loader's rule: the playthroughs refuse exactly the names
// it refuses, with its message, and take the rest to the file.
TEST(PlayFiles, PictureNamesAreTheLoadersRule) {
  const TestFolder folder;
  play_files::Files files(folder.Game(), play_files::NewRun());
  // Covers capitals, a name that is nothing but an extension, a known extension that is not the
  // last, a bare dot at the end and no extension at all.
  for (const char* name : {"a.JPG", "b.jpeg", "c.bmp", ".bmp", "d.png", "e", "f.jpg.txt", "g."}) {
    // The content is no picture, so a name that is accepted shows that the bytes were not looked
    // at.
    const std::filesystem::path file = folder.Write(name, "x");
    std::string refused;
    // Only whether DecoderFor throws matters, so its result is discarded. An empty text afterwards
    // means that the loader takes the name.
    try {
      (void)pictures::DecoderFor(file);
    } catch (const Error& error) {
      refused = error.what();
    }
    if (refused.empty()) {
      EXPECT_EQ(files.PictureError(file), "") << name << " is read, and its bytes judged later";
    } else {
      EXPECT_EQ(files.PictureError(file), refused) << name;
    }
  }
}

}  // namespace
