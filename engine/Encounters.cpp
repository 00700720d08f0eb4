// Random encounters: pages assembled from phrase pools, with a picture and a chance of a find,
// shown between two adventures of the campaign.
#include "engine/untFField.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Random.h"
#include "shell/untCMain.h"
#include "texts/verdax.h"

namespace {

std::filesystem::path PageFile(const std::string& name) {
  return paths::GamePath("\\strings\\" + name + ".shm");
}

std::filesystem::path EncounterPicture(const std::string& name) {
  return paths::GamePath("\\images\\add\\" + name + ".jpg");
}

}  // namespace

// One phrase of each pool the page file names, in file order, each followed by a blank.
void TfrmCMain::AppendPagePhrases(const std::string& pageFile, std::string& page) {
  for (const std::string& pool : files::LoadLines(PageFile(pageFile))) {
    std::string phrase;
    RandomPhrase(pool, phrase);
    page += phrase + " ";
  }
}

void TfrmCMain::ShowPortrait(const char* picture) {
  frmFField1->Portret->LoadFromFile(EncounterPicture(picture));
}

void TfrmCMain::ShowFindOffer(const char* picture, const char* pool, std::int32_t amount) {
  ShowPortrait(picture);
  std::string phrase;
  RandomPhrase(pool, phrase);
  frmFField1->P2->SetCaption("2. " + phrase + " (" + IntToText(amount) + ")");
}

void TfrmCMain::ShowEncounter(const std::string& event) {
  InEncounter = true;
  GoldFound = 0;
  RubiesFound = 0;
  ChestFound = 0;
  frmFField1->ClearPage();

  std::string page;
  AppendPagePhrases(event, page);
  const std::int32_t find = RandomBetween(1, 20);
  if (find >= 1 && find <= 3) {
    randomness::Reseed();
    GoldFound = RandomBetween(2, 9);
    AppendPagePhrases("findgold", page);
  } else if (find == 4) {
    randomness::Reseed();
    RubiesFound = RandomBetween(2, 4);
    AppendPagePhrases("findruby", page);
  } else if (find == 5) {
    randomness::Reseed();
    ChestFound = 1;
    AppendPagePhrases("chest", page);
  }
  frmFField1->STD->SetCaption(ExpandTemplate(page));

  if (IsReadableFile(EncounterPicture(event))) {
    frmFField1->Portret->LoadFromFile(EncounterPicture(event));
  } else {
    ShowDefaultPortrait();
  }
  std::string next;
  RandomPhrase("next", next);
  frmFField1->P1->SetCaption("1. " + next);

  if (GoldFound > 0) ShowFindOffer("findgold", "takegold", GoldFound);
  if (RubiesFound > 0) ShowFindOffer("findruby", "takeruby", RubiesFound);
  // The chest is offered with nothing in it, and taking it does nothing.
  if (ChestFound > 0) ShowFindOffer("chest", "openchest", 0);
}

void TfrmCMain::LeaveEncounterPage() {
  if (EncounterRepeats > 0) {
    ShowEncounter(EncounterName);
    --EncounterRepeats;
    return;
  }
  if (ResumeIndex >= 0) ScriptCursor = ResumeIndex;
  LoadModule(ResumeModule);
}

void TfrmCMain::TakeFind() {
  const auto take = [this](const char* picture, const char* pool) {
    frmFField1->P2->SetCaption({});
    ShowPortrait(picture);
    std::string phrase;
    RandomPhrase(pool, phrase);
    frmFField1->STD->SetCaption(phrase);
  };
  if (GoldFound > 0) {
    take("findgold", "oops");
    frmFStat1->AddGold(GoldFound);
    GoldFound = 0;
  }
  if (RubiesFound > 0) {
    take("findruby", "rubyfs");
    frmFStat1->AddRubies(RubiesFound);
    RubiesFound = 0;
  }
}
