#include "shell/untCMain.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/ModuleTable.h"
#include "engine/SaveSlots.h"
#include "engine/SavedGame.h"
#include "engine/ScreenNumbers.h"
#include "engine/Settings.h"
#include "graphics/Pictures.h"
#include "platform/Convert.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "platform/UserFolders.h"
#include "shell/CMusic.h"
#include "shell/DInv.h"
#include "shell/MenuEntries.h"
#include "shell/untFField.h"
#include "shell/untFJournal.h"
#include "shell/untFMenu.h"
#include "shell/untFSlots.h"
#include "shell/untFStat.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/AccessibleFocus.h"
#include "widgets/Application.h"
#include "widgets/FontHeights.h"
#include "widgets/PictureBox.h"

TfrmCMain* frmCMain = nullptr;

namespace {

constexpr int kMusicInterval = 30000;

// The game text of the menu entry's caption; its explanation's is the next.
std::int32_t CaptionText(std::size_t entry) {
  return texts::kFirstMenuText + 2 * static_cast<std::int32_t>(entry);
}

// The zoom is kept for the next start in the user's own settings, [Window] Zoom.
std::filesystem::path ZoomFile() {
  return user_folders::Config() / "skaz.ini";
}
constexpr std::string_view kZoomSection = "Window";
constexpr std::string_view kZoomKey = "Zoom";

// A zoom read from the file that is no step of the scale counts as none.
int ReadZoom() {
  bool ok = false;
  const int percent =
      QString::fromStdString(profile::ReadProfileString(ZoomFile(), kZoomSection, kZoomKey, "100"))
          .toInt(&ok);
  const bool onScale = ok && percent >= TfrmCMain::kMinZoom && percent <= TfrmCMain::kMaxZoom &&
                       percent % TfrmCMain::kZoomStep == 0;
  return onScale ? percent : TfrmCMain::kMinZoom;
}

// The page may be drawn inside a scene of the window that shows it, where screen readers would not
// find it: to them the page belongs to that window. Installed before the page is made, so that no
// interface of the page is made without it.
class AccessiblePage : public QAccessibleWidget {
 public:
  explicit AccessiblePage(QWidget* page) : QAccessibleWidget(page, QAccessible::Client) {}
  QAccessibleInterface* parent() const override {
    const QGraphicsProxyWidget* proxy = widget()->graphicsProxyWidget();
    if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty()) {
      return QAccessibleWidget::parent();
    }
    return QAccessible::queryAccessibleInterface(proxy->scene()->views().front()->window());
  }
};

QAccessibleInterface* PageInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("TfrmCMain")) return nullptr;
  return new AccessiblePage(static_cast<QWidget*>(object));
}

}  // namespace

// The game's pages as the frames show them.
class TfrmCMain::Pages : public GameView {
 public:
  explicit Pages(TfrmCMain& window) : window_(window) {}

  void ShowText(const std::string& text) override {
    window_.frmFField1->STD->SetCaption(text);
    text_ = text;
    DescribeAnswers();
  }
  // The page's first answer takes the focus anew, so that a screen reader reads it with the
  // page's text, its description, even when the focus was there already.
  void ShowAnswer(int n, const std::string& caption) override {
    CaptionLabel* answer = window_.frmFField1->Answers()[static_cast<std::size_t>(n - 1)];
    answer->SetCaption(caption);
    if (n == 1 && !caption.empty()) FocusToBeRead(answer);
  }
  void ShowSpeaker(const std::string& who) override {
    window_.frmFField1->Portret->setAccessibleName(cp1251::ToUnicode(who));
  }
  // A picture is decoration: one that cannot be shown is reported, once in a run, and the page
  // goes on without it.
  void ShowPortrait(const std::filesystem::path& picture) override {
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
    DescribeAnswers();
  }
  // The hint bar's caption under the note, the design's credit line or a hint, comes back after.
  // The hint timer starts again with the note, so that a note stays as long as a hint does.
  void ShowNote(const std::string& note) override {
    if (!noting_) hintUnderNote_ = window_.frmFField1->PH->Caption();
    noting_ = true;
    window_.frmFField1->PH->SetCaption(note);
    window_.frmFField1->Timer1->Restart();
    note_ = note;
    DescribeAnswers();
  }
  void EndNote() override {
    if (noting_) window_.frmFField1->PH->SetCaption(hintUnderNote_);
    noting_ = false;
    DescribeAnswers();
  }
  void ShowScreen(std::uint8_t screen) override { window_.ShowScreenFrames(screen); }

 private:
  // Each answer is described by the page's text and the note of the turn, which a screen reader
  // speaks after the answer's own name: so a reward is told, as Qt passes no alert on to AT-SPI.
  void DescribeAnswers() {
    std::string description = text_;
    if (noting_ && !note_.empty()) description += (description.empty() ? "" : "\n") + note_;
    const QString described = cp1251::ToUnicodeLines(description);
    for (CaptionLabel* answer : window_.frmFField1->Answers()) {
      if (answer->accessibleDescription() == described) continue;
      answer->setAccessibleDescription(described);
      QAccessibleEvent changed(answer, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }

  TfrmCMain& window_;
  std::string text_;
  std::string note_;
  bool noting_ = false;
  std::string hintUnderNote_;
  std::set<std::filesystem::path> unshownPictures_;
};

TfrmCMain::TfrmCMain(QWidget* parent)
    : QWidget(parent),
      pages_(std::make_unique<Pages>(*this)),
      services_(ProgramGameFolder()),
      game_(SharedModuleTable(), inventory_, *pages_, services_) {
  InstallAccessibleFactory<PageInterface>();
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
  ConnectHandler(frmFMenu1, &TfrmFMenu::ContinueChosen, this, &TfrmCMain::ContinueGame);
  ConnectHandler(frmFMenu1, &TfrmFMenu::LoadChosen, this, &TfrmCMain::LoadGame);
  ConnectHandler(frmFSlots1, &TfrmFSlots::EntryChosen, this, &TfrmCMain::ChooseSlot);
  ConnectHandler(frmFMenu1, &TfrmFMenu::SaveChosen, this, &TfrmCMain::SaveGame);
  ConnectHandler(frmFMenu1, &TfrmFMenu::ExitChosen, this, &TfrmCMain::EndGame);
  // A click on a slot moves the highlight there; an item does nothing more in this game.
  connect(frmFStat1, &TfrmFStat::SlotClicked, this, [this](int index) {
    Guarded([&] { ShowWalkedSlot({false, index}); });
  });
  connect(frmDInv1, &TfrmDInv::SlotClicked, this, [this](int index) {
    Guarded([&] { ShowWalkedSlot({true, index}); });
  });
  frmFStat1->ShowInventory(&inventory_);
}

// Each step runs through the error boundary on its own: a step that fails shows its error and
// the later steps still run, so that the player always gets a window.
void TfrmCMain::FormCreate() {
  Settings = std::make_unique<TModIni>();
  Guarded([&] { game_.Language = ReadSetting(settings::kLanguage); });
  NameInventory();
  Guarded([&] { Version = ReadSetting(settings::kVersion); });
  Guarded([&] { SoundOn = ReadSwitch(settings::kSound); });
  Guarded([&] { MusicOn = ReadSwitch(settings::kMusic); });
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

// Screen readers read the backpack and the equipment as the lists of their slots.
void TfrmCMain::NameInventory() {
  frmFStat1->setAccessibleName(cp1251::ToUnicode(Wording("Рюкзак"_cp, "Backpack")));
  frmDInv1->setAccessibleName(cp1251::ToUnicode(Wording("Снаряжение"_cp, "Equipment")));
  const QString free = cp1251::ToUnicode(Wording("Пусто"_cp, "Empty"));
  frmFStat1->SetFreeSlotName(free);
  frmDInv1->SetFreeSlotName(free);
}

std::string TfrmCMain::ReadSetting(const settings::Key& key) const {
  return Settings->ReadValue(Folder().SettingsPath(), key.section, key.key, key.missing);
}

bool TfrmCMain::ReadSwitch(const settings::Key& key) {
  return convert::StrToBool(ReadSetting(key));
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

// Only whether a save is there is asked at start-up; the saves are read when they are listed.
void TfrmCMain::ResetMenu() {
  game_.GameStarted = false;
  saveKnown_ = save_slots::Latest(Folder().Root()).has_value();
  for (const std::filesystem::path& file : save_slots::Files(Folder().Root())) {
    knownSaves_[file] = files::IdentityOf(file);
  }
  SetMenuEntryStates();
  frmFMenu1->ResetMenu(saveKnown_ ? kContinueEntry : kNewGameEntry);
}

void TfrmCMain::ShowMenuTexts() {
  const auto entries = frmFMenu1->Entries();
  const auto explanations = frmFMenu1->Explanations();
  // The captions first: of a file too short for them all, the error names the first caption
  // missing.
  for (std::size_t entry = 0; entry < kMenuEntries; ++entry) {
    entries[entry]->SetCaption(texts::GameText(CaptionText(entry)));
  }
  for (std::size_t entry = 0; entry < kMenuEntries; ++entry) {
    explanations[entry]->SetCaption(texts::GameText(CaptionText(entry) + 1));
  }
  frmFMenu1->ShowVersion(texts::GameText(texts::kVersionText) + ". " + Version);
  const std::string title = texts::GameTitle();
  Application()->Title = title;
  setWindowTitle(cp1251::ToUnicode(title));
}

void TfrmCMain::P1Click() {
  Answer(1);
}
void TfrmCMain::P2Click() {
  Answer(2);
}
void TfrmCMain::P3Click() {
  Answer(3);
}
void TfrmCMain::P4Click() {
  Answer(4);
}
void TfrmCMain::P5Click() {
  Answer(5);
}

void TfrmCMain::Answer(int n) {
  game_.PickAnswer(n);
  Autosave();
}

void TfrmCMain::frmFField1Timer1Timer() {
  game_.ShowNextHint();
}

// The autosave is replaced by the new game's first page: a game kept nowhere else is asked for.
void TfrmCMain::StartNewGame() {
  if (!save_slots::AutosaveKept(Folder().Root())) {
    const std::vector<std::string> buttons = {Wording("Начать"_cp, "Start"),
                                              Wording("Отмена"_cp, "Cancel")};
    const std::string question =
        Wording("Начать новую игру? Автосохранение текущей игры будет заменено."_cp,
                "Start a new game? The autosave of the current game will be replaced.");
    if (services().Ask(question, buttons) != 0) return;
  }
  game_.GameStarted = true;
  ShowScreen(kStoryScreen);
  game_.NewGame();
  Autosave();
}

void TfrmCMain::ShowStory() {
  ShowScreen(kStoryScreen);
}

void TfrmCMain::EndGame() {
  if (MayEnd()) services().EndProgram(0);
}

std::string TfrmCMain::Wording(std::string_view russian, std::string_view english) const {
  return std::string(cp1251::SameText(game_.Language, "ru") ? russian : english);
}

std::filesystem::path TfrmCMain::SlotFile(int slot) const {
  return save_slots::FileOf(Folder().Root(), slot);
}

namespace {

std::string ExistingFileText(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error) ? paths::Display(file) : std::string();
}

}  // namespace

std::string TfrmCMain::SaveFileText() const {
  return ExistingFileText(SlotFile(1));
}

std::string TfrmCMain::AutosaveFileText() const {
  return ExistingFileText(SlotFile(save_slots::kAutosave));
}

bool TfrmCMain::CanContinue() const {
  return game_.GameStarted || saveKnown_;
}

void TfrmCMain::SaveGame() {
  ShowSlots(true);
}

void TfrmCMain::LoadGame() {
  if (!save_slots::Latest(Folder().Root())) {
    services().ShowMessage(Wording("Сохранённой игры нет"_cp, "There is no saved game"));
    return;
  }
  ShowSlots(false);
}

// Save offers the player's slots, the first empty one highlighted; Load the slots that hold a
// save, the one written last highlighted, and a damaged one, which says why it is refused.
void TfrmCMain::ShowSlots(bool saving) {
  slotsForSaving_ = saving;
  const bool russian = cp1251::SameText(game_.Language, "ru");
  std::vector<std::string> captions;
  std::vector<bool> choosable;
  int selected = -1;
  for (const save_slots::Entry& entry : save_slots::List(Folder().Root())) {
    captions.push_back(save_slots::Caption(entry, russian));
    const bool empty = entry.state == save_slots::Entry::State::kEmpty;
    choosable.push_back(saving ? entry.slot != save_slots::kAutosave : !empty);
    if (saving && empty && selected < 0 && choosable.back()) selected = entry.slot;
  }
  if (saving && selected < 0) selected = 1;
  if (!saving) selected = save_slots::Latest(Folder().Root()).value_or(0);
  frmFSlots1->ShowEntries(saving ? Wording("Сохранить игру"_cp, "Save the game")
                                 : Wording("Загрузить игру"_cp, "Load a game"),
                          captions, choosable, selected);
  ShowScreen(kSlotsScreen);
}

void TfrmCMain::ChooseSlot(int slot) {
  if (slotsForSaving_) {
    SaveInto(slot);
  } else {
    LoadFrom(slot);
  }
}

void TfrmCMain::SaveInto(int slot) {
  const std::filesystem::path file = SlotFile(slot);
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    const std::vector<std::string> buttons = {Wording("Сохранить"_cp, "Save"),
                                              Wording("Отмена"_cp, "Cancel")};
    const std::string question = Wording("В ячейке "_cp, "Slot ") + IntToText(slot) +
                                 Wording(" уже есть сохранённая игра. Записать поверх неё?"_cp,
                                         " already holds a saved game. Save over it?");
    if (services().Ask(question, buttons) != 0) return;
  }
  if (!WriteSave(file)) return;
  saveKnown_ = true;
  ShowScreen(kStoryScreen);
  // The autosave holds the same game from now on: a new game then throws nothing away.
  Autosave();
  game_.ShowNote(Wording("Игра сохранена"_cp, "Game saved"));
}

// A save that cannot be loaded changes nothing, and the screen stays where it was.
void TfrmCMain::LoadFrom(int slot) {
  knownSaves_[SlotFile(slot)] = saved_game::Read(SlotFile(slot), game_, inventory_);
  game_.GameStarted = true;
  game_.ClearHint();
  ShowScreen(kStoryScreen);
  Autosave();
}

TfrmFJournal& TfrmCMain::Journal() {
  if (frmFJournal1 == nullptr) {
    frmFJournal1 = new TfrmFJournal(this);
    frmFJournal1->setGeometry(3, 3, 798, 500);
    frmFJournal1->hide();
  }
  return *frmFJournal1;
}

void TfrmCMain::ShowJournal() {
  Journal().ShowEntries(Wording("Журнал"_cp, "Journal"), game_.Journal(),
                        Wording("Ни одной страницы ещё не прочитано"_cp, "No page read yet"));
  ShowScreen(kJournalScreen);
}

void TfrmCMain::ContinueGame() {
  if (game_.GameStarted) {
    ShowStory();
    return;
  }
  if (const auto latest = save_slots::Latest(Folder().Root())) LoadFrom(*latest);
}

// A page no save could be loaded on (its module is gone) is passed over; Save and Exit say so.
void TfrmCMain::Autosave() {
  if (!game_.GameStarted) return;
  try {
    if (WriteSave(SlotFile(save_slots::kAutosave))) saveKnown_ = true;
  } catch (const saved_game::Unloadable&) {
  }
}

std::optional<files::Identity> TfrmCMain::KnownSave(const std::filesystem::path& file) const {
  const auto known = knownSaves_.find(file);
  if (known == knownSaves_.end()) return std::nullopt;
  return known->second;
}

bool TfrmCMain::WriteSave(const std::filesystem::path& file) {
  try {
    knownSaves_[file] = saved_game::Write(game_, inventory_, file, KnownSave(file));
    return true;
  } catch (const save_file::ChangedElsewhere&) {
    const std::vector<std::string> buttons = {Wording(save_file::kOverwrite, "Overwrite"),
                                              Wording(save_file::kCancel, "Cancel")};
    const std::string question =
        Wording(save_file::kOverwriteQuestion,
                "The file was changed by another program after it was opened. Overwrite it?");
    if (services().Ask(question, buttons) != 0) return false;
  }
  knownSaves_[file] = saved_game::Write(game_, inventory_, file);
  return true;
}

bool TfrmCMain::MayEnd() {
  if (!game_.GameStarted || savedAtEnd_) return true;
  std::string failure;
  try {
    if (WriteSave(SlotFile(save_slots::kAutosave))) {
      savedAtEnd_ = true;
      return true;
    }
    failure = Wording("Игру не удалось сохранить: её сохранение изменила другая программа"_cp,
                      "The game could not be saved: another program changed its save");
  } catch (const std::exception& error) {
    failure = error.what();
  }
  const std::vector<std::string> buttons = {Wording("Выйти"_cp, "Leave"),
                                            Wording("Остаться"_cp, "Stay")};
  const std::string question =
      failure + Wording(". Выйти без сохранения?"_cp, ". Leave without saving?");
  savedAtEnd_ = services().Ask(question, buttons) == 0;
  return savedAtEnd_;
}

void TfrmCMain::SaveBeforeEnd() {
  if (!game_.GameStarted || savedAtEnd_) return;
  savedAtEnd_ = true;
  const std::filesystem::path file = SlotFile(save_slots::kAutosave);
  try {
    saved_game::Write(game_, inventory_, file, KnownSave(file));
  } catch (const std::exception& error) {
    const QByteArray text = cp1251::ToUnicode(error.what()).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
  }
}

void TfrmCMain::SetZoomLimit(int percent) {
  zoomLimit_ = std::clamp(percent - percent % kZoomStep, kMinZoom, kMaxZoom);
  zoom_ = std::min(zoom_, zoomLimit_);
}

void TfrmCMain::ZoomBy(int steps) {
  const int percent =
      steps == 0 ? kMinZoom : std::clamp(zoom_ + steps * kZoomStep, kMinZoom, zoomLimit_);
  if (percent == zoom_) return;
  zoom_ = percent;
  Q_EMIT ZoomChanged(zoom_);
  std::error_code error;
  std::filesystem::create_directories(ZoomFile().parent_path(), error);
  profile::ProfileWriter settings(ZoomFile());
  settings.WriteString(kZoomSection, kZoomKey, IntToText(zoom_));
  settings.Save();
}

void TfrmCMain::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  fullScreen_ = on;
  Q_EMIT FullScreenChanged(fullScreen_);
}

void TfrmCMain::closeEvent(QCloseEvent* event) {
  if (!MayEnd()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  Q_EMIT WindowClosed();
}
