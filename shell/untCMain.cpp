#include "shell/untCMain.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <set>

#include "editor/ModuleDocument.h"
#include "engine/ModuleTable.h"
#include "engine/SavedGame.h"
#include "engine/ScreenNumbers.h"
#include "engine/untFField.h"
#include "items/DInv.h"
#include "items/untFStat.h"
#include "platform/Application.h"
#include "platform/Convert.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/FontHeights.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Pictures.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "platform/UserFolders.h"
#include "shell/CMusic.h"
#include "shell/untFMenu.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

TfrmCMain* frmCMain = nullptr;

namespace {

constexpr int kMusicInterval = 30000;
constexpr int kTitleText = 10;
constexpr int kVersionText = 35;

std::filesystem::path ZoomFile() {
  return user_folders::Config() / "skaz.ini";
}

// A zoom read from the file that is no step of the scale counts as none.
int ReadZoom() {
  bool ok = false;
  const int percent =
      QString::fromStdString(profile::ReadProfileString(ZoomFile(), "Window", "Zoom", "100"))
          .toInt(&ok);
  const bool onScale = ok && percent >= TfrmCMain::kMinZoom && percent <= TfrmCMain::kMaxZoom &&
                       percent % TfrmCMain::kZoomStep == 0;
  return onScale ? percent : TfrmCMain::kMinZoom;
}

}  // namespace

// The game's pages as the frames show them.
class TfrmCMain::Pages : public GameView {
 public:
  explicit Pages(TfrmCMain& window) : window_(window) {}

  void ShowText(const std::string& text) override { window_.frmFField1->STD->SetCaption(text); }
  void ShowAnswer(int n, const std::string& caption) override {
    CaptionLabel* answer = window_.frmFField1->Answers()[static_cast<std::size_t>(n - 1)];
    answer->SetCaption(caption);
    if (n == 1 && !caption.empty()) answer->setFocus(Qt::OtherFocusReason);
  }
  // A picture is decoration: one that cannot be shown is reported, once in a run, and the page
  // goes on without it.
  void ShowPortrait(const std::filesystem::path& picture) override {
    // Named after the picture, as the speaker's name is nowhere else.
    window_.frmFField1->Portret->setAccessibleName(
        cp1251::ToUnicode(paths::Display(picture.stem())));
    if (picture.empty()) {
      window_.frmFField1->Portret->ClearPicture();
      return;
    }
    try {
      window_.frmFField1->Portret->LoadFromFile(picture);
    } catch (...) {
      window_.frmFField1->Portret->ClearPicture();
      if (unshownPictures_.insert(picture).second) ShowErrorOf(std::current_exception());
    }
  }
  void ShowHint(const std::string& hint) override {
    noting_ = false;
    window_.frmFField1->PH->SetCaption(hint);
  }
  // The hint bar's caption under the note, the design's credit line or a hint, comes back after.
  void ShowNote(const std::string& note) override {
    if (!noting_) hintUnderNote_ = window_.frmFField1->PH->Caption();
    noting_ = true;
    window_.frmFField1->PH->SetCaption(note);
  }
  void EndNote() override {
    if (noting_) window_.frmFField1->PH->SetCaption(hintUnderNote_);
    noting_ = false;
  }
  void ShowScreen(std::uint8_t screen) override { window_.ShowScreenFrames(screen); }

 private:
  TfrmCMain& window_;
  bool noting_ = false;
  std::string hintUnderNote_;
  std::set<std::filesystem::path> unshownPictures_;
};

TfrmCMain::TfrmCMain(QWidget* parent)
    : QWidget(parent),
      pages_(std::make_unique<Pages>(*this)),
      services_(ProgramGameFolder()),
      game_(SharedModuleTable(), inventory_, *pages_, services_) {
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
  WireFrames();
  // The table is the program's document's: emptied with it, so that the editor, when it is opened,
  // shows no file and no history of another module.
  game_.NewTable = [] { ProgramDocument().New(); };

  frmCMain = this;
  zoom_ = ReadZoom();
  FormCreate();
}

// The frames outlive the window's own members, so the backpack lets go of the inventory first.
TfrmCMain::~TfrmCMain() {
  frmFStat1->ShowInventory(nullptr);
  if (frmCMain == this) frmCMain = nullptr;
}

void TfrmCMain::WireFrames() {
  ConnectHandler(Timer1, &Timer::OnTimer, this, &TfrmCMain::Timer1Timer);
  ConnectHandler(frmFField1->Timer1, &Timer::OnTimer, this, &TfrmCMain::frmFField1Timer1Timer);
  ConnectHandler(frmFField1, &TfrmFField::AnswerClicked, this, &TfrmCMain::PickAnswer);
  // The hint bar acts as answer 2.
  ConnectHandler(frmFField1, &TfrmFField::HintBarClicked, this, &TfrmCMain::P2Click);
  ConnectHandler(frmFMenu1, &TfrmFMenu::NewGameChosen, this, &TfrmCMain::StartNewGame);
  ConnectHandler(frmFMenu1, &TfrmFMenu::StoryChosen, this, &TfrmCMain::ShowStory);
  ConnectHandler(frmFMenu1, &TfrmFMenu::LoadChosen, this, &TfrmCMain::LoadGame);
  ConnectHandler(frmFMenu1, &TfrmFMenu::SaveChosen, this, &TfrmCMain::SaveGame);
  ConnectHandler(frmFMenu1, &TfrmFMenu::ExitChosen, this, &TfrmCMain::EndGame);
  frmFStat1->ShowInventory(&inventory_);
}

// Each step runs through the error boundary on its own: a step that fails shows its error and
// the later steps still run, so that the player always gets a window.
void TfrmCMain::FormCreate() {
  Settings = std::make_unique<TModIni>();
  Guarded([&] {
    game_.Language = Settings->ReadValue(Folder().SettingsPath(), "Language", "Default", "ru");
  });
  Guarded([&] { Version = Settings->ReadValue(Folder().SettingsPath(), "Main", "Version", ""); });
  Guarded([&] { SoundOn = ReadSwitch("Sound"); });
  Guarded([&] { MusicOn = ReadSwitch("Music"); });
  Guarded([&] { LoadTextTables(); });
  Guarded([&] { LoadItemCatalogue(); });
  Guarded([&] { inventory_.ResetBackpack(); });
  Guarded([&] {
    inventory_.ResetEquipment();
    frmDInv1->ShowAllEmpty(*frmFStat1->Image1);
  });
  Guarded([&] { LoadItemPictures(); });
  game_.ChoicesActive = true;
  Guarded([&] { ApplyMenuTexts(); });
  Guarded([&] { ShowScreen(kMenuScreen); });
}

bool TfrmCMain::ReadSwitch(const char* key) {
  return convert::StrToBool(Settings->ReadValue(Folder().SettingsPath(), "Music", key, "1"));
}

void TfrmCMain::StopTimers() {
  Timer1->Stop();
  frmFField1->Timer1->Stop();
}

void TfrmCMain::Timer1Timer() {
  randomness::Reseed();
  PlayMusic(static_cast<std::uint8_t>(1 + randomness::Draw(4)));
}

void TfrmCMain::LoadTextTables() {
  texts::LoadTextTables(Folder(), game_.Language);
}

void TfrmCMain::LoadItemCatalogue() {
  LoadCatalogue(Folder().CataloguePath(), inventory_.Catalogue);
}

// Each entry gets a picture, an entry that was not loaded the empty item's; a picture that fails
// stops the loading, and the pictures not yet loaded stay empty.
void TfrmCMain::LoadItemPictures() {
  for (std::size_t n = 0; n < frmFStat1->ItemPictures.size(); ++n) {
    frmFStat1->ItemPictures[n] = {};
    TItem& entry = inventory_.Catalogue[n];
    if (entry.Image.empty()) entry.Image = "0";
    const std::filesystem::path file = Folder().ItemPicturePath(entry.Image);
    frmFStat1->ItemPictures[n] = {pictures::DecodeBmp(files::ReadAll(file)), file, {}};
  }
}

// The menu gets its selection whatever texts are missing, so that Enter works from the start.
void TfrmCMain::ApplyMenuTexts() {
  try {
    ShowMenuTexts();
  } catch (...) {
    ResetMenu();
    throw;
  }
  ResetMenu();
}

void TfrmCMain::ResetMenu() {
  game_.GameStarted = false;
  frmFMenu1->ResetMenu();
}

void TfrmCMain::ShowMenuTexts() {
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
}

void TfrmCMain::P1Click() {
  game_.PickAnswer(1);
}
void TfrmCMain::P2Click() {
  game_.PickAnswer(2);
}
void TfrmCMain::P3Click() {
  game_.PickAnswer(3);
}
void TfrmCMain::P4Click() {
  game_.PickAnswer(4);
}
void TfrmCMain::P5Click() {
  game_.PickAnswer(5);
}

void TfrmCMain::frmFField1Timer1Timer() {
  game_.ShowNextHint();
}

void TfrmCMain::StartNewGame() {
  game_.GameStarted = true;
  ShowScreen(kStoryScreen);
  game_.NewGame();
}

void TfrmCMain::ShowStory() {
  ShowScreen(kStoryScreen);
}

void TfrmCMain::EndGame() {
  SaveBeforeEnd();
  services().EndProgram(0);
}

std::string TfrmCMain::Wording(std::string_view russian, std::string_view english) const {
  return std::string(cp1251::SameText(game_.Language, "ru") ? russian : english);
}

std::filesystem::path TfrmCMain::SaveFilePath() const {
  return saved_game::FileFor(Folder().Root());
}

std::string TfrmCMain::SaveFileText() const {
  const std::filesystem::path file = SaveFilePath();
  std::error_code error;
  return std::filesystem::exists(file, error) ? paths::Display(file) : std::string();
}

void TfrmCMain::SaveGame() {
  ShowScreen(kStoryScreen);
  saved_game::Write(game_, inventory_, SaveFilePath());
  game_.ShowNote(Wording("Игра сохранена"_cp, "Game saved"));
}

// Without a save the story is shown as it was left; a save that cannot be loaded changes nothing.
void TfrmCMain::LoadGame() {
  ShowScreen(kStoryScreen);
  if (SaveFileText().empty()) {
    game_.ShowNote(Wording("Сохранённой игры нет"_cp, "There is no saved game"));
    return;
  }
  saved_game::Read(SaveFilePath(), game_, inventory_);
  game_.GameStarted = true;
}

void TfrmCMain::SaveBeforeEnd() {
  if (!game_.GameStarted || savedAtEnd_) return;
  savedAtEnd_ = true;
  Guarded([&] { saved_game::Write(game_, inventory_, SaveFilePath()); });
}

void TfrmCMain::ZoomBy(int steps) {
  const int percent =
      steps == 0 ? kMinZoom : std::clamp(zoom_ + steps * kZoomStep, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;
  zoom_ = percent;
  Q_EMIT ZoomChanged(zoom_);
  std::error_code error;
  std::filesystem::create_directories(ZoomFile().parent_path(), error);
  profile::ProfileWriter settings(ZoomFile());
  settings.WriteString("Window", "Zoom", IntToText(zoom_));
  settings.Save();
}

void TfrmCMain::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  fullScreen_ = on;
  Q_EMIT FullScreenChanged(fullScreen_);
}

void TfrmCMain::closeEvent(QCloseEvent* event) {
  SaveBeforeEnd();
  QWidget::closeEvent(event);
  Q_EMIT WindowClosed();
}
