/*
 * Keeps one generator, its seed counter and a queue of forced values in a single shared state.
 * Draw reads only the generator and TakeForcedDraw only the queue, so a forced value counts just
 * where a caller asks TakeForcedDraw for it.
 */
#include "platform/Random.h"

#include <chrono>
#include <deque>
#include <random>

namespace randomness {
namespace {

struct State {
  std::mt19937_64 generator{0};
  std::optional<std::uint64_t> nextFixedSeed;
  std::deque<std::int32_t> forced;
  std::function<void(std::int32_t)> reportIgnored;
};

State& state() {
  static State instance;
  return instance;
}

}  // namespace

void Reseed() {
  State& s = state();
  std::uint64_t seed = 0;
  if (s.nextFixedSeed) {
    // After FixSeeds(5), successive calls seed with 5, 6, 7.
    seed = (*s.nextFixedSeed)++;
  } else {
    seed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
  s.generator.seed(seed);
}

std::int64_t Draw(std::int64_t range) {
  std::uniform_int_distribution<std::int64_t> distribution(0, range);
  return distribution(state().generator);
}

void FixSeeds(std::uint64_t first) {
  state().nextFixedSeed = first;
}

void ForceDraws(const std::vector<std::int32_t>& values) {
  state().forced.insert(state().forced.end(), values.begin(), values.end());
}

void OnIgnoredForcedDraw(std::function<void(std::int32_t)> report) {
  state().reportIgnored = std::move(report);
}

// With 9 and 4 queued, a draw from 1 to 6 drops and reports 9, then returns 4.
std::optional<std::int32_t> TakeForcedDraw(std::int32_t lo, std::int32_t hi) {
  State& s = state();
  while (!s.forced.empty()) {
    const std::int32_t value = s.forced.front();
    s.forced.pop_front();
    if (value >= lo && value <= hi) return value;
    if (s.reportIgnored) s.reportIgnored(value);
  }
  return std::nullopt;
}

// The generator's present state and the installed report callback stay as they are.
void Reset() {
  State& s = state();
  s.nextFixedSeed.reset();
  s.forced.clear();
}

}  // namespace randomness
