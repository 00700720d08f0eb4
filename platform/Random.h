#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The game's one random generator. The game re-seeds it from the clock at fixed points (every draw
// of a number, every phrase, every music tick); tests and the driver replace the clock by a
// counter and can queue the numbers that the next draws give.
namespace randomness {

void Reseed();

// A whole number from 0 to Range, both included, with equal chances. Range must not be negative.
std::int64_t Draw(std::int64_t range);

// From now on each re-seed takes its seed from a counter that starts at First and grows by one.
void FixSeeds(std::uint64_t first);

// The next forced draws, taken in turn by TakeForcedDraw.
void ForceDraws(const std::vector<std::int32_t>& values);

// Told about a forced value that lay outside the range of the draw that met it; it is skipped.
void OnIgnoredForcedDraw(std::function<void(std::int32_t)> report);

// The next forced value within Lo..Hi, skipping (and reporting) those outside; none when the
// queue is used up.
std::optional<std::int32_t> TakeForcedDraw(std::int32_t lo, std::int32_t hi);

// Back to seeding from the clock, with no forced draws.
void Reset();

}  // namespace randomness
