/*
 * Derives the characteristics in two steps: the plain formulas fill every field, then the
 * ability's case overwrites one of them and returns its name. An ability without a case leaves the
 * plain values standing.
 */
#include "items/RPGUtils.h"

#include <algorithm>
#include <limits>

#include "platform/Cp1251.h"

namespace {

// Every formula is worked out in 64 bits, which no product or sum of two 32-bit values leaves.
std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string CalcCreatureStats(std::int32_t ability, std::int32_t strength, std::int32_t agility,
                              std::int32_t intellect, CreatureStats& stats) {
  // Widened before the arithmetic, so that s * 20 is already a 64-bit product; widening only in
  // the call to Clamped would come after the overflow.
  const std::int64_t s = strength;
  const std::int64_t a = agility;
  const std::int64_t i = intellect;
  stats.HealthReserve = Clamped(s * 20);
  stats.HealthRegen = Clamped(s / 5);
  stats.ManaReserve = Clamped(i * 15);
  stats.ManaRegen = Clamped(i / 5);
  stats.Attack = agility;
  stats.Defence = Clamped(s / 5);
  stats.Initiative = Clamped(s + i);
  stats.Speed = Clamped(a / 9);
  stats.Stealth = Clamped(a * 2);
  stats.Extra = 0;
  switch (ability) {
    case 1:
      stats.HealthRegen = Clamped(s / 3);
      return std::string("Повышенное восстановление здоровья"_cp);
    case 2:
      // The quarter is truncated before it is added: agility 10 gives 10 + 2 = 12.
      stats.Attack = Clamped(a + a / 4);
      return std::string("Повышенная сила аттаки"_cp);
    case 3:
      stats.ManaRegen = Clamped(i / 2 + 5);
      return std::string("Повышенное восстановление маны"_cp);
    case 4:
      stats.Defence = Clamped(s / 4);
      return std::string("Повышенная защита"_cp);
    case 5:
      // Agility 63 gives 63 / 7 + 1 = 10 here, against 63 / 9 = 7 without the ability.
      stats.Speed = Clamped(a / 7 + 1);
      return std::string("Повышенная скорость"_cp);
    case 6:
      stats.HealthReserve = Clamped(s * 25);
      return std::string("Повышенное здоровье"_cp);
    case 7:
      stats.ManaReserve = Clamped(i * 19);
      return std::string("Повышенная энергетика"_cp);
    case 8:
      stats.Initiative = Clamped(s + i + 5);
      return std::string("Повышенная инициатива"_cp);
    default:
      return {};
  }
}
