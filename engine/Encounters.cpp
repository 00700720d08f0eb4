// Random encounters: pages assembled from phrase pools, with a picture and a chance of a find,
// shown between two adventures of the campaign.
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

void Game::ShowFindOffer(const char* picture, const char* pool, std::int32_t amount) {
  ShowEncounterPicture(picture);
  SetAnswer(2, "2. " + Phrase(pool) + " (" + IntToText(amount) + ")");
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
    GoldFound = services_.RandomBetween(2, 9);
    AppendPagePhrases("findgold", page);
  } else if (find == 4) {
    services_.Reseed();
    RubiesFound = services_.RandomBetween(2, 4);
    AppendPagePhrases("findruby", page);
  } else if (find == 5) {
    services_.Reseed();
    ChestFound = 1;
    AppendPagePhrases("chest", page);
  }
  SetText(texts::ExpandTemplate(page));

  if (services_.IsReadable(EncounterPicture(services_, event))) {
    ShowPicture(EncounterPicture(services_, event));
  } else {
    ShowDefaultPortrait();
  }
  SetAnswer(1, "1. " + Phrase("next"));

  if (GoldFound > 0) ShowFindOffer("findgold", "takegold", GoldFound);
  if (RubiesFound > 0) ShowFindOffer("findruby", "takeruby", RubiesFound);
  // The chest is offered with nothing in it, and taking it does nothing.
  if (ChestFound > 0) ShowFindOffer("chest", "openchest", 0);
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

void Game::TakeFind() {
  const auto take = [this](const char* picture, const char* pool) {
    SetAnswer(2, {});
    ShowEncounterPicture(picture);
    SetText(Phrase(pool));
  };
  if (GoldFound > 0) {
    take("findgold", "oops");
    if (inventory_.AddGold(GoldFound)) Rewarded(kGoldItem, GoldFound);
    GoldFound = 0;
  }
  if (RubiesFound > 0) {
    take("findruby", "rubyfs");
    if (inventory_.AddRubies(RubiesFound)) Rewarded(kRubyItem, RubiesFound);
    RubiesFound = 0;
  }
}
