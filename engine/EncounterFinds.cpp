/*
 * Builds the captions of an encounter page's two answers, with the answer number already in front.
 */
#include "engine/EncounterFinds.h"

#include "texts/verdax.h"

namespace encounter_finds {

std::string LeaveCaption(const std::string& phrase) {
  return "1. " + phrase;
}

std::string OfferCaption(const std::string& phrase, std::int32_t amount) {
  return "2. " + phrase + " (" + IntToText(amount) + ")";
}

}  // namespace encounter_finds
