#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Game.h"
#include "engine/Settings.h"
#include "items/Inventory.h"
#include "platform/Files.h"
#include "shell/ModINI.h"
#include "shell/SlotWalk.h"
#include "ui_untCMain.h"

class TfrmFJournal;
class Timer;

// The game window: the only window the player sees. Its creation runs the start-up sequence; it
// then hosts the frames that the screens show and hide, shows the game's pages on them and hands
// what the player does to the game.
class TfrmCMain : public QWidget, public Ui::TfrmCMain {
  Q_OBJECT
  Q_PROPERTY(bool SoundOn MEMBER SoundOn)
  Q_PROPERTY(bool MusicOn MEMBER MusicOn)
  Q_PROPERTY(std::string Version MEMBER Version)
  // The game's own fields, which the driver reads as the window's.
  Q_PROPERTY(Game* model READ model)
  // The save of slot 1 of this game folder, the one save there was before slots, as a path
  // text; empty when there is none. The autosave's likewise.
  Q_PROPERTY(std::string SaveFile READ SaveFileText)
  Q_PROPERTY(std::string AutosaveFile READ AutosaveFileText)
  // The scale of the window in percent, and whether the page fills the screen (F11).
  Q_PROPERTY(int Zoom READ Zoom)
  Q_PROPERTY(int ZoomLimit READ ZoomLimit)
  Q_PROPERTY(bool FullScreen READ FullScreen)

 public:
  explicit TfrmCMain(QWidget* parent = nullptr);
  ~TfrmCMain() override;

  Timer* Timer1;

  std::unique_ptr<TModIni> Settings;
  bool SoundOn = false;
  bool MusicOn = false;
  std::string Version;

  Game& game() { return game_; }
  Inventory& inventory() { return inventory_; }

  void FormCreate();
  // The music and hint timers, for a game window that stays hidden.
  void StopTimers();
  void Timer1Timer();
  void LoadTextTables();
  void LoadItemCatalogue();
  void LoadItemPictures();
  void ApplyMenuTexts();
  void ShowScreen(std::uint8_t n);
  // The backpack's and the equipment's slot controls, made at the inventory's first show.
  void ShowInventorySlots();
  void FormKeyUp(std::uint16_t key);
  void P1Click();
  void P2Click();
  void P3Click();
  void P4Click();
  void P5Click();
  void frmFField1Timer1Timer();

  // The menu's Save and Load: the list of saves, to choose the slot the whole game goes into or
  // comes back from. Load without any save says so and stays on the menu.
  void SaveGame();
  void LoadGame();
  // The slot chosen in the list, for the list's purpose.
  void ChooseSlot(int slot);
  // The pages read in this game, to read again.
  void ShowJournal();
  // The journal's frame, made when it is first shown: its text view costs more than the menu's
  // first paint, which it has no part in. Null until then.
  TfrmFJournal* frmFJournal1 = nullptr;
  // The menu's Continue: the game in progress, or else the save written last.
  void ContinueGame();
  // Whether the program may end now, asked by Exit, the close box and the terminal's q: the game
  // in progress is saved first, and when that fails the player is asked whether to leave without
  // it («Игру не удалось сохранить: ПРИЧИНА. Выйти без сохранения?»). Once it has said yes, yes.
  bool MayEnd();
  // A game in progress is saved when the program ends, however it ends, unless MayEnd has seen to
  // it: after a signal, without a question, and never over another copy's save; a failure is
  // written to the standard error stream.
  void SaveBeforeEnd();
  std::string SaveFileText() const;
  std::string AutosaveFileText() const;

  // The window's scale, 100 to 300 percent in steps of 25; the page is drawn at it while its
  // controls keep their own sizes. Kept in $XDG_CONFIG_HOME/skaz/skaz.ini for the next run.
  static constexpr int kZoomStep = 25;
  static constexpr int kMinZoom = 100;
  static constexpr int kMaxZoom = 300;
  int Zoom() const { return zoom_; }
  // One step larger (Steps 1), smaller (-1), or back to 100 percent (0).
  void ZoomBy(int steps);
  // The largest step the screen holds, which the window that shows the page tells; the zoom
  // stops there, so that every step changes what is seen.
  void SetZoomLimit(int percent);
  int ZoomLimit() const { return zoomLimit_; }
  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on);

 Q_SIGNALS:
  void ZoomChanged(int percent);
  void FullScreenChanged(bool on);
  // The window was closed; what shows it closes too.
  void WindowClosed();

 public:
 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Pages;

  Game* model() { return &game_; }
  // The folder the game is read from, fixed when the window is made.
  const GameFolder& Folder() const { return services_.Folder(); }
  std::filesystem::path SlotFile(int slot) const;
  void ShowSlots(bool saving);
  void SaveInto(int slot);
  void LoadFrom(int slot);
  // The autosave of the game in progress, written at every new page.
  void Autosave();
  // The game into the save File, over the save this copy of the game last found there, read or
  // wrote only, unless the player, asked, would write over another copy's save: false when not.
  // Raises when the game cannot be saved.
  bool WriteSave(const std::filesystem::path& file);
  // What a save into File expects to find there; anything, for a file never looked at.
  std::optional<files::Identity> KnownSave(const std::filesystem::path& file) const;
  bool CanContinue() const;
  // Russian or English, as the game's language is.
  std::string Wording(std::string_view russian, std::string_view english) const;
  std::string ReadSetting(const settings::Key& key) const;
  bool ReadSwitch(const settings::Key& key);
  void NameInventory();
  void WireFrames();
  TfrmFJournal& Journal();
  void ShowScreenFrames(std::uint8_t n);
  void FocusFirstControl();
  void NamePage(std::uint8_t n);
  void ShowMenuTexts();
  void ResetMenu();
  void SetMenuEntryStates();
  void ActOnMenuEntry(std::uint8_t entry);
  bool SlotsKeyUp(std::uint16_t key);
  bool JournalKeyUp(std::uint16_t key);
  bool InventoryKeyUp(std::uint16_t key);
  // The slot highlighted on the inventory screens: Place from now on.
  void ShowWalkedSlot(SlotPlace place);
  void PickAnswer(int n);
  // Answer N as the player chose it, and the autosave of the page it leads to.
  void Answer(int n);
  void StartNewGame();
  void ShowStory();
  void EndGame();

  Inventory inventory_;
  std::unique_ptr<Pages> pages_;
  GameServices services_;
  Game game_;
  // The end of the program has seen to the game in progress: saved, or left unsaved on the
  // player's word.
  bool savedAtEnd_ = false;
  // Each save file as this copy of the game found it at start-up, or last read or wrote it.
  std::map<std::filesystem::path, files::Identity> knownSaves_;
  // Whether a save was there at start-up or has been written since: Continue can then load one.
  bool saveKnown_ = false;
  // The list of saves is open for Save rather than Load.
  bool slotsForSaving_ = false;
  SlotPlace walked_;
  int zoom_ = kMinZoom;
  int zoomLimit_ = kMaxZoom;
  bool fullScreen_ = false;
};

// The program's game window, from its creation to the end of the program.
extern TfrmCMain* frmCMain;
