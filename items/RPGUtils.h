#pragma once

#include <cstdint>
#include <string>

// The ten characteristics of a creature, a unit or a class of a module, derived from its three
// attributes.
struct CreatureStats {
  std::int32_t HealthReserve = 0;
  std::int32_t HealthRegen = 0;
  std::int32_t ManaReserve = 0;
  std::int32_t ManaRegen = 0;
  std::int32_t Attack = 0;
  std::int32_t Defence = 0;
  std::int32_t Initiative = 0;
  std::int32_t Speed = 0;
  std::int32_t Stealth = 0;
  std::int32_t Extra = 0;  // always 0: no formula gives it a value
};

// Fills Stats from Strength (health and defence), Agility (attack and stealth) and Intellect
// (mana and its regeneration); Ability 1 to 8 raises one characteristic. Returns the ability's
// name in cp1251, empty for none (0 or any number outside 1 to 8). Division truncates toward zero;
// a product or sum beyond 32 bits stops at the limit instead of overflowing.
std::string CalcCreatureStats(std::int32_t ability, std::int32_t strength, std::int32_t agility,
                              std::int32_t intellect, CreatureStats& stats);
