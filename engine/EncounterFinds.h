#pragma once

#include <array>
#include <cstdint>
#include <string>

// What an encounter page may offer beside the way on: gold, rubies or a chest. Each find has the
// page file whose phrases tell of it (and its picture), the phrase pool of the answer that takes
// it, the pool of the page after taking it, and the amounts it may hold. The game offers finds by
// this table and the checks measure the largest offer of each.
namespace encounter_finds {

struct Find {
  const char* page;
  const char* offer;
  const char* taken;  // null for the chest, which taking leaves as it was
  std::int32_t least;
  std::int32_t most;
};

inline constexpr Find kGold{"findgold", "takegold", "oops", 2, 9};
inline constexpr Find kRubies{"findruby", "takeruby", "rubyfs", 2, 4};
// The chest is offered with nothing in it.
inline constexpr Find kChest{"chest", "openchest", nullptr, 0, 0};
inline constexpr std::array<Find, 3> kFinds{kGold, kRubies, kChest};

// The pool of answer 1, which leads on.
inline constexpr const char* kLeavePool = "next";

// Answer 1 of its phrase, and answer 2 that offers Amount: "2. " and the phrase, the amount in
// brackets after it.
std::string LeaveCaption(const std::string& phrase);
std::string OfferCaption(const std::string& phrase, std::int32_t amount);

}  // namespace encounter_finds
