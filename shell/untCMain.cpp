#include "shell/untCMain.h"

#include <QGuiApplication>
#include <QScreen>

#include "engine/untFField.h"
#include "platform/Application.h"
#include "platform/Convert.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/FontHeights.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "shell/CMusic.h"
#include "shell/untFMenu.h"
#include "texts/GameTexts.h"

TfrmCMain* frmCMain = nullptr;

namespace {

constexpr int kMusicInterval = 30000;
constexpr int kTitleText = 10;
constexpr int kVersionText = 35;

std::filesystem::path SettingsFile() {
  return paths::GamePath("\\settings.ini");
}

}  // namespace

TfrmCMain::TfrmCMain(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  setObjectName(QStringLiteral("frmCMain"));
  ApplyFontHeights(this);
  // A single fixed border with the system menu and minimise, but no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(804, 506);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  Timer1 = new Timer(this, "Timer1", kMusicInterval);
  ConnectHandler(Timer1, &Timer::OnTimer, this, &TfrmCMain::Timer1Timer);
  ConnectHandler(frmFField1->Timer1, &Timer::OnTimer, this, &TfrmCMain::frmFField1Timer1Timer);

  frmCMain = this;
  FormCreate();
}

TfrmCMain::~TfrmCMain() {
  if (frmCMain == this) frmCMain = nullptr;
}

// Each step runs through the error boundary on its own: a step that fails shows its error and
// the later steps still run, so that the player always gets a window.
void TfrmCMain::FormCreate() {
  Settings = std::make_unique<TModIni>();
  Guarded([&] { Language = Settings->ReadValue(SettingsFile(), "Language", "Default", "ru"); });
  Guarded([&] { Version = Settings->ReadValue(SettingsFile(), "Main", "Version", ""); });
  Guarded([&] { SoundOn = ReadSwitch("Sound"); });
  Guarded([&] { MusicOn = ReadSwitch("Music"); });
  Guarded([&] { LoadTextTables(); });
  Guarded([&] { LoadItemCatalogue(); });
  Guarded([&] { frmFStat1->BuildBackpack(); });
  Guarded([&] { frmDInv1->BuildEquipment(); });
  Guarded([&] { LoadItemPictures(); });
  ChoicesActive = true;
  Guarded([&] { ApplyMenuTexts(); });
  Guarded([&] { ShowScreen(1); });
}

bool TfrmCMain::ReadSwitch(const char* key) {
  return convert::StrToBool(Settings->ReadValue(SettingsFile(), "Music", key, "1"));
}

void TfrmCMain::Timer1Timer() {
  randomness::Reseed();
  PlayMusic(static_cast<std::uint8_t>(1 + randomness::Draw(4)));
}

void TfrmCMain::LoadTextTables() {
  texts::LoadTextTables(Language);
}

void TfrmCMain::LoadItemCatalogue() {
  LoadCatalogue(paths::GamePath("\\bases\\items.dat"), frmFStat1->Catalogue);
}

// Each entry gets a picture, an entry that was not loaded the empty item's; a picture that fails
// stops the loading, and the pictures not yet loaded stay empty.
void TfrmCMain::LoadItemPictures() {
  for (std::size_t n = 0; n < frmFStat1->ItemPictures.size(); ++n) {
    frmFStat1->ItemPictures[n] = {};
    TItem& entry = frmFStat1->Catalogue[n];
    if (entry.Image.empty()) entry.Image = "0";
    const std::filesystem::path file = paths::GamePath("\\images\\items\\" + entry.Image + ".bmp");
    frmFStat1->ItemPictures[n] = {pictures::DecodeBmp(files::ReadAll(file)), file, {}};
  }
}

void TfrmCMain::RandomPhrase(const std::string& pool, std::string& phrase) {
  texts::RandomPhrase(Language, pool, phrase);
}

std::string TfrmCMain::ExpandTemplate(const std::string& s) {
  return texts::ExpandTemplate(s);
}

void TfrmCMain::ApplyMenuTexts() {
  const std::pair<CaptionLabel*, std::int32_t> captions[] = {
      {frmFMenu1->MLStart, 18}, {frmFMenu1->MLContinue, 20}, {frmFMenu1->MLLoad, 22},
      {frmFMenu1->MLSave, 24},  {frmFMenu1->MLAuthors, 26},  {frmFMenu1->MLExit, 28},
      {frmFMenu1->SLStart, 19}, {frmFMenu1->SLContinue, 21}, {frmFMenu1->SLLoad, 23},
      {frmFMenu1->SLSave, 25},  {frmFMenu1->SLAuthors, 27},  {frmFMenu1->SLExit, 29}};
  for (const auto& [label, text] : captions) label->SetCaption(texts::GameText(text));
  frmFMenu1->VersionLabel->SetCaption(texts::GameText(kVersionText) + ". " + Version);
  frmFMenu1->VersionLabel->adjustSize();
  const std::string title = texts::GameText(kTitleText);
  Application()->Title = title;
  setWindowTitle(cp1251::ToUnicode(title));
  frmFMenu1->ResetMenu();
}
