#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/ModINI.h"
#include "ui_untCMain.h"

class Timer;

// The game window: the only window the player sees. Its creation runs the start-up sequence; it
// then holds the whole game state and hosts the frames that the screens show and hide.
class TfrmCMain : public QWidget, public Ui::TfrmCMain {
  Q_OBJECT
  Q_PROPERTY(int LineOffset MEMBER LineOffset)
  Q_PROPERTY(int ScriptCursor MEMBER ScriptCursor)
  Q_PROPERTY(int EncounterRepeats MEMBER EncounterRepeats)
  Q_PROPERTY(int ResumeIndex MEMBER ResumeIndex)
  Q_PROPERTY(int GoldFound MEMBER GoldFound)
  Q_PROPERTY(int ChestFound MEMBER ChestFound)
  Q_PROPERTY(int RubiesFound MEMBER RubiesFound)
  Q_PROPERTY(int Screen MEMBER Screen)
  Q_PROPERTY(bool GameStarted MEMBER GameStarted)
  Q_PROPERTY(bool InEncounter MEMBER InEncounter)
  Q_PROPERTY(bool SoundOn MEMBER SoundOn)
  Q_PROPERTY(bool MusicOn MEMBER MusicOn)
  Q_PROPERTY(std::string ResumeModule MEMBER ResumeModule)
  Q_PROPERTY(std::string EncounterName MEMBER EncounterName)
  Q_PROPERTY(std::string Language MEMBER Language)
  Q_PROPERTY(std::string Version MEMBER Version)
  Q_PROPERTY(bool ChoicesActive MEMBER ChoicesActive)

 public:
  explicit TfrmCMain(QWidget* parent = nullptr);
  ~TfrmCMain() override;

  Timer* Timer1;

  std::unique_ptr<TModIni> Settings;
  std::int32_t LineOffset = 0;
  std::int32_t ScriptCursor = 0;
  std::int32_t EncounterRepeats = 0;
  std::int32_t ResumeIndex = 0;
  std::int32_t GoldFound = 0;
  std::int32_t ChestFound = 0;
  std::int32_t RubiesFound = 0;
  std::int32_t Screen = 0;
  bool GameStarted = false;
  bool InEncounter = false;
  bool SoundOn = false;
  bool MusicOn = false;
  std::string ResumeModule;
  std::string EncounterName;
  std::string Language;
  std::string Version;
  bool ChoicesActive = false;

  void FormCreate();
  void Timer1Timer();
  void LoadTextTables();
  void LoadItemCatalogue();
  void LoadItemPictures();
  void RandomPhrase(const std::string& pool, std::string& phrase);
  static std::string ExpandTemplate(const std::string& s);
  void ApplyMenuTexts();
  void ShowScreen(std::uint8_t n);
  void FormKeyUp(std::uint16_t key);

  // The adventure engine's part of the game window (engine/).
  void LoadModule(const std::string& name);
  void StartModule();
  void ShowLine(std::int32_t row);
  void ChooseAnswer(std::int32_t n);
  void ApplyResult(const std::string& res);
  void P1Click();
  void P2Click();
  void P3Click();
  void P4Click();
  void P5Click();
  void frmFField1Timer1Timer();
  void RunScript();
  void NewGame();
  void ShowEncounter(const std::string& event);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool ReadSwitch(const char* key);
  void SetMenuEntryStates();
  void ActOnMenuEntry(std::uint8_t entry);
  void ChooseAnswerKey(int n);
  std::filesystem::path ModulePath(const std::string& name) const;
  void ShowDefaultPortrait();
  void ShowPortrait(const char* picture);
  void AppendPagePhrases(const std::string& pageFile, std::string& page);
  void ShowFindOffer(const char* picture, const char* pool, std::int32_t amount);
  void LeaveEncounterPage();
  void TakeFind();
};

// The program's game window, from its creation to the end of the program.
extern TfrmCMain* frmCMain;
