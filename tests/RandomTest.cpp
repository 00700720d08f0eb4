/*
 * Checks the random numbers of the program: seeds that repeat a run, the range of a draw, and the
 * queue of forced draws. FixSeeds sets where the seeds start, Reseed takes the next one, and Draw
 * continues from it, so a repeatable run needs them in that order. Forced draws are taken first
 * in, first out, and values outside the asked range are passed over and handed to a reporter.
 * Tests of that reporting install one that appends to a vector of the fixture.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace {

// The generator and its queues are global: every test leaves them as a fresh program has them.
class RandomDraws : public testing::Test {
 protected:
  void TearDown() override {
    randomness::Reset();
    // The reporter holds a pointer to this fixture, so it is replaced by an empty one before the
    // fixture is destroyed.
    randomness::OnIgnoredForcedDraw({});
  }

  // Re-seeds before each draw, as the game does before every number it draws.
  static std::vector<std::int64_t> ReseededDraws(std::int64_t range, int count) {
    std::vector<std::int64_t> draws;
    for (int i = 0; i < count; ++i) {
      randomness::Reseed();
      draws.push_back(randomness::Draw(range));
    }
    return draws;
  }

  // Unlike ReseededDraws, this continues one sequence, so the caller seeds once beforehand.
  static std::vector<std::int64_t> Draws(std::int64_t range, int count) {
    std::vector<std::int64_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(randomness::Draw(range));
    return draws;
  }

  void ReportIgnored() {
    randomness::OnIgnoredForcedDraw([this](std::int32_t value) { ignored_.push_back(value); });
  }

  std::vector<std::int32_t> ignored_;
};

TEST_F(RandomDraws, FixedSeedsRepeat) {
  randomness::FixSeeds(42);
  const std::vector<std::int64_t> first = ReseededDraws(1000000, 20);
  randomness::FixSeeds(42);
  EXPECT_EQ(ReseededDraws(1000000, 20), first);

  randomness::FixSeeds(42);
  randomness::Reseed();
  const std::vector<std::int64_t> run = Draws(1000000, 20);
  randomness::FixSeeds(42);
  randomness::Reseed();
  EXPECT_EQ(Draws(1000000, 20), run);
}

TEST_F(RandomDraws, DifferentSeedsDiffer) {
  randomness::FixSeeds(1);
  const std::vector<std::int64_t> one = ReseededDraws(1000000, 20);
  randomness::FixSeeds(1000);
  EXPECT_NE(ReseededDraws(1000000, 20), one);

  // Each re-seed takes the next seed, so consecutive re-seeds do not repeat one draw.
  randomness::FixSeeds(7);
  const std::vector<std::int64_t> counted = ReseededDraws(1000000, 20);
  // A re-seed that returned to the same seed would leave one distinct value out of 20. The margin
  // below 20 allows for chance repeats.
  EXPECT_GT(std::set<std::int64_t>(counted.begin(), counted.end()).size(), 15u);
}

TEST_F(RandomDraws, ResetReturnsToTheClock) {
  randomness::FixSeeds(5);
  const std::vector<std::int64_t> fixed = ReseededDraws(1000000000, 20);
  randomness::FixSeeds(5);
  randomness::Reset();
  // With a billion possible values, 20 equal draws by chance are out of the question.
  EXPECT_NE(ReseededDraws(1000000000, 20), fixed);
}

TEST_F(RandomDraws, StayWithinTheRangeBothEndsIncluded) {
  randomness::FixSeeds(3);
  randomness::Reseed();
  for (std::int64_t draw : Draws(0, 50)) EXPECT_EQ(draw, 0);

  const std::vector<std::int64_t> dice = Draws(6, 1000);
  EXPECT_EQ(std::set<std::int64_t>(dice.begin(), dice.end()),
            (std::set<std::int64_t>{0, 1, 2, 3, 4, 5, 6}));

  // Wider than 32 bits: the upper half must be reached, not cut off.
  const std::int64_t large = std::int64_t{1} << 32;
  // About half of the range 0 to 2^32 lies above INT32_MAX, so 200 draws are ample to reach it.
  bool aboveInt32 = false;
  for (std::int64_t draw : Draws(large, 200)) {
    EXPECT_GE(draw, 0);
    EXPECT_LE(draw, large);
    aboveInt32 = aboveInt32 || draw > INT32_MAX;
  }
  EXPECT_TRUE(aboveInt32);
}

TEST_F(RandomDraws, ForcedDrawsSkipAndReportWhatIsOutOfRange) {
  ReportIgnored();
  randomness::ForceDraws({3, 99, 4});
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), 3);
  EXPECT_TRUE(ignored_.empty());
  // 99 is dropped and reported on the way to 4, and the next call finds the queue empty and
  // reports nothing more.
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), 4);
  EXPECT_EQ(ignored_, std::vector<std::int32_t>{99});
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), std::nullopt);
  EXPECT_EQ(ignored_, std::vector<std::int32_t>{99});
}

TEST_F(RandomDraws, ForcedDrawBoundsAreIncluded) {
  ReportIgnored();
  randomness::ForceDraws({0, 1, 6, 5});
  randomness::ForceDraws({-1, 2});  // queued after the others
  // The first call passes over 0 and returns 1, the second passes over 6 and returns 5, the third
  // passes over -1 and returns 2: both bounds count as inside.
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), 1);
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), 5);
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), 2);
  EXPECT_EQ(ignored_, (std::vector<std::int32_t>{0, 6, -1}));
}

TEST_F(RandomDraws, SkippingWorksWithoutAReporter) {
  randomness::ForceDraws({99, 4});
  EXPECT_EQ(randomness::TakeForcedDraw(1, 5), 4);
}

TEST_F(RandomDraws, ResetClearsForcedDraws) {
  randomness::ForceDraws({1, 2});
  randomness::Reset();
  EXPECT_EQ(randomness::TakeForcedDraw(0, 10), std::nullopt);
}

}  // namespace
