#pragma once

#include <QMetaType>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameServices.h"
#include "engine/GameView.h"
#include "platform/Profile.h"

class Inventory;
class ModuleTable;
namespace encounter_finds {
struct Find;
}

// The game's state and its rules: the module loader, the dialogue player, the campaign script and
// the random encounters. It plays the lines of a module table, puts finds into an inventory and
// shows what happens on a view, so that any number of games can run side by side, each with its
// own view, with or without a window.
class Game {
  Q_GADGET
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
  Q_PROPERTY(std::string ResumeModule MEMBER ResumeModule)
  Q_PROPERTY(std::string EncounterName MEMBER EncounterName)
  Q_PROPERTY(std::string Language MEMBER Language)
  Q_PROPERTY(bool ChoicesActive MEMBER ChoicesActive)
  Q_PROPERTY(std::string Module MEMBER Module)

 public:
  // A page read in this game, with the answer chosen on it (empty while none has been).
  struct JournalEntry {
    std::string Page;
    std::string Answer;
  };
  // The journal keeps the pages read last.
  static constexpr std::size_t kJournalPages = 200;

  // The page as the player sees it.
  struct Page {
    std::string Text;
    std::array<std::string, GameView::kAnswers> Answers;
    // The portrait or encounter picture; empty while none has been shown.
    std::filesystem::path Picture;
  };

  Game(ModuleTable& table, Inventory& inventory, GameView& view, GameServices& services);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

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
  std::string ResumeModule;
  std::string EncounterName;
  std::string Language;
  bool ChoicesActive = false;
  // The module whose lines the table holds; empty before the first.
  std::string Module;

  // Empties the table before every module is loaded. The game window has the editor's New run
  // here, so that the editor forgets its file together with the lines.
  std::function<void()> NewTable;

  const Page& ShownPage() const { return page_; }
  // The pages read in this game, the oldest first.
  const std::vector<JournalEntry>& Journal() const { return journal_; }
  // A saved game's journal back, its last pages kept.
  void RestoreJournal(std::vector<JournalEntry> journal);
  const GameFolder& Folder() const { return services_.Folder(); }

  void ShowScreen(std::uint8_t n);

  // The module file of Name in the language's folder.
  std::filesystem::path ModulePath(const std::string& name) const;
  void LoadModule(const std::string& name);
  void StartModule();
  void ShowLine(std::int32_t row);
  void ChooseAnswer(std::int32_t n);
  void ApplyResult(const std::string& res);
  // The player picks answer N, 1 to 5, of the page shown: nothing when it is blank, the
  // encounter's paths for answers 1 and 2 of an encounter page, else ChooseAnswer.
  void PickAnswer(int n);
  // A new phrase of the "hints" pool in the hint bar; an empty one when the pool gives none.
  void ShowNextHint();

  void RunScript();
  // A script that starts nothing, empty or opening on a line of no kind, says so: the page
  // would otherwise stay blank without a word.
  void NewGame();
  void ShowEncounter(const std::string& event);

  // Puts a saved page back as it was left: Module's lines in the table and Page on the view, with
  // no result code applied again.
  void RestorePage(const std::string& module, const Page& page);
  // A line of the game's own in the hint bar (a reward, «Игра сохранена»), until the next page or
  // hint takes its place.
  void ShowNote(const std::string& note);
  // Nothing in the hint bar, neither note nor hint: a loaded game shows nothing of before.
  void ClearHint();

 private:
  // Each thing the player does starts a turn: the notes of the last one go with its page.
  void BeginTurn();
  void ClearPage();
  void SetText(std::string text);
  void SetAnswer(int n, std::string caption);
  void ShowPicture(const std::filesystem::path& picture);
  void ShowDefaultPortrait();
  // The module's lines into the table, which it names from now on; gives its portrait's name.
  std::string ReadModuleLines(const std::string& name);
  // Gold or rubies that reached the backpack, in the hint bar as «Золото +10».
  void Rewarded(std::int32_t item, std::int32_t amount);
  void ShowEncounterPicture(const char* name);
  std::string Phrase(const char* pool);
  void AppendPagePhrases(const std::string& pageFile, std::string& page);
  void ShowFindOffer(const encounter_finds::Find& find, std::int32_t amount);
  void LeaveEncounterPage();
  // What the script did from the cursor on: started a module or an encounter series, or not.
  enum class ScriptOutcome { kStarted, kEmpty, kStopped, kUsedUp };
  ScriptOutcome CarryOutScript(const std::vector<std::string>& script);
  std::vector<std::string> ReadScript();
  void TellOfScript(ScriptOutcome outcome, bool atStart);
  std::string Wording(std::string_view russian, std::string_view english) const;
  void TakeFind();

  // Who speaks the line at Row.
  std::string SpeakerOf(std::int32_t row) const;

  ModuleTable& table_;
  Inventory& inventory_;
  GameView& view_;
  GameServices& services_;
  Page page_;
  std::string moduleTitle_;
  std::vector<JournalEntry> journal_;
  // A page put back from a save is no page read anew.
  bool restoring_ = false;
  // This turn's rewards, by catalogue entry, in the order they came.
  std::vector<std::pair<std::int32_t, std::int32_t>> rewards_;
  bool noteShown_ = false;
  bool noteOfThisTurn_ = false;
};
