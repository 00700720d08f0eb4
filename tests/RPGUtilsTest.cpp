// The characteristics a creature's three attributes give, with and without an ability.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "items/RPGUtils.h"
#include "platform/Cp1251.h"

namespace {

// Strength 2'000'000'000 times 20 does not fit in 32 bits, so the last case expects HealthReserve
// to stop at this value instead of wrapping.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The expected numbers are compared by position, so they stand in the order in which Values lists
// the fields.
struct Case {
  std::int32_t ability, strength, agility, intellect;
  std::array<std::int32_t, 10> expected;
  std::string_view name;
};

std::array<std::int32_t, 10> Values(const CreatureStats& s) {
  return {s.HealthReserve, s.HealthRegen, s.ManaReserve, s.ManaRegen, s.Attack,
          s.Defence,       s.Initiative,  s.Speed,       s.Stealth,   s.Extra};
}

TEST(CalcCreatureStats, GivesTheTenCharacteristicsAndTheAbility) {
  // Worked for 12/15/9 without an ability: HealthReserve 12*20 = 240, ManaReserve 9*15 = 135,
  // Attack 15, Initiative 12+9 = 21, Stealth 15*2 = 30. Ability 2 lifts Attack from 15 to 18.
  // Abilities 9 and -1 give the plain numbers and an empty name.
  const Case cases[] = {
      {0, 10, 10, 10, {200, 2, 150, 2, 10, 2, 20, 1, 20, 0}, ""},
      {4, 10, 10, 10, {200, 2, 150, 2, 10, 2, 20, 1, 20, 0}, "Повышенная защита"_cp},
      {5, 10, 10, 10, {200, 2, 150, 2, 10, 2, 20, 2, 20, 0}, "Повышенная скорость"_cp},
      {0, 12, 15, 9, {240, 2, 135, 1, 15, 2, 21, 1, 30, 0}, ""},
      {2, 12, 15, 9, {240, 2, 135, 1, 18, 2, 21, 1, 30, 0}, "Повышенная сила аттаки"_cp},
      {3, 12, 15, 9, {240, 2, 135, 9, 15, 2, 21, 1, 30, 0}, "Повышенное восстановление маны"_cp},
      {8, 12, 15, 9, {240, 2, 135, 1, 15, 2, 26, 1, 30, 0}, "Повышенная инициатива"_cp},
      {9, 12, 15, 9, {240, 2, 135, 1, 15, 2, 21, 1, 30, 0}, ""},
      {-1, 12, 15, 9, {240, 2, 135, 1, 15, 2, 21, 1, 30, 0}, ""},
      // Division truncates toward zero: -7 div 5 is -1, -7 div 3 is -2.
      {0, -7, 10, 10, {-140, -1, 150, 2, 10, -1, 3, 1, 20, 0}, ""},
      {1,
       -7,
       10,
       10,
       {-140, -2, 150, 2, 10, -1, 3, 1, 20, 0},
       "Повышенное восстановление здоровья"_cp},
      {3, 10, 10, -7, {200, 2, -105, 2, 10, 2, 3, 1, 20, 0}, "Повышенное восстановление маны"_cp},
      {0,
       2'000'000'000,
       10,
       10,
       {kMax, 400'000'000, 150, 2, 10, 400'000'000, 2'000'000'010, 1, 20, 0},
       ""},
  };
  for (const Case& c : cases) {
    CreatureStats stats;
    // No case expects 99, so Extra matches only if the call itself writes it.
    stats.Extra = 99;
    const std::string name =
        CalcCreatureStats(c.ability, c.strength, c.agility, c.intellect, stats);
    // A mismatch is recorded without ending the test, so the later cases still run.
    EXPECT_EQ(Values(stats), c.expected)
        << c.ability << " " << c.strength << "/" << c.agility << "/" << c.intellect;
    EXPECT_EQ(name, c.name) << c.ability;
  }
}

}  // namespace
