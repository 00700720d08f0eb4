// Random encounters: pages assembled from phrase pools, with a picture and a chance of a find,
// shown between two adventures of the campaign.
#include "engine/EncounterFinds.h"
#include "engine/Game.h"
#include "items/Inventory.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace {

std::filesystem::path PageFile(GameServices& services, const std::string& name) {
  return services.GamePath(GameFolder::EncounterPageName(name));
}

std::filesystem::path EncounterPicture(GameServices& services, const std::string& name) {
  return services.GamePath(GameFolder::EncounterPictureName(name));
}

}  // namespace

// One phrase of each pool the page file names, in file order, each followed by a blank.
void Game::AppendPagePhrases(const std::string& pageFile, std::string& page) {
  for (const std::string& pool : services_.LoadLines(PageFile(services_, pageFile))) {
    std::string phrase;
    services_.RandomPhrase(Language, pool, phrase);
    page += phrase + " ";
  }
}

void Game::ShowEncounterPicture(const char* name) {
  ShowPicture(EncounterPicture(services_, name));
}

void Game::ShowFindOffer(const encounter_finds::Find& find, std::int32_t amount) {
  ShowEncounterPicture(find.page);
  SetAnswer(2, encounter_finds::OfferCaption(Phrase(find.offer), amount));
}

void Game::ShowEncounter(const std::string& event) {
  InEncounter = true;
  GoldFound = 0;
  RubiesFound = 0;
  ChestFound = 0;
  ClearPage();
  view_.ShowSpeaker(event);

  std::string page;
  AppendPagePhrases(event, page);
  const std::int32_t find = services_.RandomBetween(1, 20);
  if (find >= 1 && find <= 3) {
    services_.Reseed();
    GoldFound = services_.RandomBetween(encounter_finds::kGold.least, encounter_finds::kGold.most);
    AppendPagePhrases(encounter_finds::kGold.page, page);
  } else if (find == 4) {
    services_.Reseed();
    RubiesFound =
        services_.RandomBetween(encounter_finds::kRubies.least, encounter_finds::kRubies.most);
    AppendPagePhrases(encounter_finds::kRubies.page, page);
  } else if (find == 5) {
    services_.Reseed();
    ChestFound = 1;
    AppendPagePhrases(encounter_finds::kChest.page, page);
  }
  SetText(texts::ExpandTemplate(page));

  if (services_.IsReadable(EncounterPicture(services_, event))) {
    ShowPicture(EncounterPicture(services_, event));
  } else {
    ShowDefaultPortrait();
  }
  SetAnswer(1, encounter_finds::LeaveCaption(Phrase(encounter_finds::kLeavePool)));

  if (GoldFound > 0) ShowFindOffer(encounter_finds::kGold, GoldFound);
  if (RubiesFound > 0) ShowFindOffer(encounter_finds::kRubies, RubiesFound);
  // Taking the chest does nothing.
  if (ChestFound > 0) ShowFindOffer(encounter_finds::kChest, encounter_finds::kChest.most);
}

void Game::LeaveEncounterPage() {
  if (EncounterRepeats > 0) {
    ShowEncounter(EncounterName);
    --EncounterRepeats;
    return;
  }
  if (ResumeIndex >= 0) ScriptCursor = ResumeIndex;
  LoadModule(ResumeModule);
}

// The page that tells of the find taken is a new page, though its way on stays: that answer is
// shown anew after the reward, as every page shows its answers, so that a screen reader reads it
// with the page's text and the reward.
void Game::TakeFind() {
  if (GoldFound <= 0 && RubiesFound <= 0) return;
  const auto take = [this](const encounter_finds::Find& find) {
    SetAnswer(2, {});
    ShowEncounterPicture(find.page);
    SetText(Phrase(find.taken));
  };
  if (GoldFound > 0) {
    take(encounter_finds::kGold);
    if (inventory_.AddGold(GoldFound)) Rewarded(kGoldItem, GoldFound);
    GoldFound = 0;
  }
  if (RubiesFound > 0) {
    take(encounter_finds::kRubies);
    if (inventory_.AddRubies(RubiesFound)) Rewarded(kRubyItem, RubiesFound);
    RubiesFound = 0;
  }
  SetAnswer(1, std::string(page_.Answers[0]));
}
