// Campaigns played through the game's own model with a view that only records, so that a
// playthrough makes the same calls as the game window for the same answers. The rules of when a
// playthrough is over are in docs/checking.md; this file keeps them in Verdict.
#include "tools/check/Playthroughs.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/Game.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "engine/ScreenNumbers.h"
#include "engine/Settings.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"
#include "tools/check/Findings.h"

namespace {

namespace fs = std::filesystem;

// The game's strings hold bytes of code page 1251 while the report is UTF-8, so a string is
// converted once, on its way into a message, a trace or the tally. Converting it a second time
// would garble Cyrillic letters.
std::string Utf8(std::string_view text) {
  return cp1251::ToUnicode(text).toStdString();
}

// What a run reads once: the script, the language, the catalogue, the phrase pools as they are
// asked for, and whether each picture would load.
struct Campaign {
  std::string language;
  std::vector<std::string> script;
  TAllGameItems catalogue;
  // Keyed by language and pool name. An entry of nullopt records a file that could not be read,
  // which is not the same as a pool that was read and has no lines.
  std::map<std::string, std::optional<std::vector<std::string>>> pools;
  // An empty string means that the picture passed the checks; anything else is the message to
  // throw whenever it is shown.
  std::map<fs::path, std::string> pictureErrors;

  // The index, counted from 0, that the script cursor has on the last line; -1 for an empty
  // script.
  std::int32_t LastScriptLine() const { return static_cast<std::int32_t>(script.size()) - 1; }
};

// The picture loader's checks without decoding: the extension, then the file's being readable,
// with the loader's own messages, so that a missing portrait ends the turn where the window's
// would.
class PlayView : public GameView {
 public:
  explicit PlayView(Campaign& campaign) : campaign_(campaign) {}

  void ShowText(const std::string&) override { ++texts; }
  void ShowAnswer(int, const std::string&) override {}
  // The outcome is worked out on a picture's first showing and kept in the campaign, so later
  // playthroughs neither read the file again nor get a different answer. A remembered failure is
  // thrown anew at each showing, because the step has to break off there every time.
  void ShowPortrait(const fs::path& picture) override {
    auto found = campaign_.pictureErrors.find(picture);
    if (found == campaign_.pictureErrors.end()) {
      std::string error;
      const std::string shown = paths::Display(picture.filename());
      const std::size_t dot = shown.rfind('.');
      // The extension keeps its dot, and a name without a dot gives an empty one, which is refused
      // below. "Face.JPG" gives ".JPG", lowered to ".jpg", and passes.
      const std::string extension = dot == std::string::npos ? std::string() : shown.substr(dot);
      const std::string lowered = cp1251::Lowered(extension);
      if (lowered != ".jpg" && lowered != ".jpeg" && lowered != ".bmp") {
        error = "Unknown picture file extension (" + extension + ")";
      } else {
        try {
          files::ReadAll(picture);
        } catch (const Error& e) {
          error = e.what();
        }
      }
      found = campaign_.pictureErrors.emplace(picture, error).first;
    }
    if (!found->second.empty()) throw Error(found->second);
  }
  void ShowHint(const std::string&) override {}
  void ShowScreen(std::uint8_t) override {}

  // Counts the calls of ShowText. Playthrough compares it before and after a step to learn whether
  // the step put a page on view.
  std::int64_t texts = 0;

 private:
  Campaign& campaign_;
};

// Every chance of the playthrough, its answers included, from one generator seeded once, so that
// the seed alone replays it.
class PlayServices : public GameServices {
 public:
  PlayServices(Campaign& campaign, std::uint64_t seed) : campaign_(campaign), generator(seed) {}

  // Draws from lo to hi, both included, and records the value for the trace. Bounds of (1, 0)
  // become (1, 1) and give 1, while (5, 2) are swapped and give 2 to 5. The comparison and the
  // distribution use 64 bits, so lo - 1 cannot overflow at the lowest 32-bit value.
  std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi) override {
    // The bounds as the program's own draw takes them.
    if (static_cast<std::int64_t>(hi) == static_cast<std::int64_t>(lo) - 1) hi = lo;
    if (lo > hi) std::swap(lo, hi);
    const auto value =
        static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(generator));
    draws.push_back(value);
    return value;
  }
  // Deliberately empty: a new seed in the middle of a playthrough would break the rule that the
  // starting seed alone replays it.
  void Reseed() override {}
  // Reads a pool on its first use and serves it from the campaign afterwards. An unreadable file
  // raises the missing-file message on each request, though the disk is asked once; both then and
  // for an empty pool, phrase is left as the caller passed it. The pick comes from the shared
  // generator but is not added to draws, so the trace lists just the numbers of RandomBetween.
  void RandomPhrase(std::string_view language, std::string_view pool,
                    std::string& phrase) override {
    const std::string key = std::string(language) + "\\" + std::string(pool);
    auto found = campaign_.pools.find(key);
    if (found == campaign_.pools.end()) {
      const fs::path file = texts::StringsFile(language, std::string(pool) + ".txt");
      std::optional<std::vector<std::string>> lines;
      if (IsReadableFile(file)) lines = files::LoadLines(file);
      found = campaign_.pools.emplace(key, std::move(lines)).first;
    }
    if (!found->second) {
      ShowMissingFile(texts::StringsFile(language, std::string(pool) + ".txt"));
      return;
    }
    const std::vector<std::string>& lines = *found->second;
    if (lines.empty()) return;
    const auto pick = std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(generator);
    phrase = texts::ExpandTemplate(lines[pick]);
  }
  void ShowMissingFile(const fs::path& file) override {
    messages.push_back(Utf8(texts::MissingFileMessage(file)));
  }

  // Handed out so that the random player chooses its answers from the same sequence as the game's
  // own draws. Taking one number more or fewer from it shifts all that follow and changes what a
  // given seed plays.
  std::mt19937_64& Generator() { return generator; }

  std::vector<std::int32_t> draws;
  std::vector<std::string> messages;

 private:
  Campaign& campaign_;
  std::mt19937_64 generator;
};

// kOn means that the playthrough goes on, and the other three end it. kLooped says that the turn
// limit was reached with answers still to pick; no repeated state is looked for.
enum class Verdict { kOn, kEnded, kStuck, kLooped };

// What tells one state of the game from another for the player: a pick that leaves all of it as
// it was has done nothing.
using Fingerprint = std::tuple<std::string, std::array<std::string, GameView::kAnswers>,
                               std::int32_t, std::int32_t, bool, std::int32_t, std::string>;

// One game from New game to its verdict. Start comes first, then Pick once per turn; each leaves
// in shown and messages what that step alone brought, so the caller must take them before the next
// step. The game's callback captures this object's address, so the object must stay where it was
// built and not be copied.
class Playthrough {
 public:
  Playthrough(Campaign& campaign, std::uint64_t seed)
      : campaign_(campaign), view_(campaign), services_(campaign, seed) {
    items_.Catalogue = campaign.catalogue;
    items_.ResetBackpack();
    game_.Language = campaign.language;
    // The game calls this when it wants a fresh table. Counting the calls is how Start and Pick
    // notice that another module was loaded and that module_ has to be set again.
    game_.NewTable = [this] {
      table_.Clear();
      ++loads_;
    };
  }

  // As the menu's New game does.
  void Start() {
    Act([this] {
      game_.GameStarted = true;
      game_.ShowScreen(kStoryScreen);
      game_.NewGame();
    });
    // With no table asked for, for example because an error stopped the start, module_ stays
    // empty.
    if (loads_ > 0) module_ = ScriptModule();
    Shown();
  }

  // The numbers, from 1, of the answers that can be picked on the page. An empty caption means
  // that the number is not offered, so the list may have gaps, such as 1 and 3.
  std::vector<int> Answers() const {
    std::vector<int> answers;
    for (int n = 1; n <= GameView::kAnswers; ++n) {
      if (!game_.ShownPage().Answers[static_cast<std::size_t>(n - 1)].empty()) {
        answers.push_back(n);
      }
    }
    return answers;
  }

  // Picks answer N as the window's answer handlers do. True when it changed nothing.
  bool Pick(int n) {
    // Taken before the pick, along with the encounter flag and the jump below, because PickAnswer
    // may change the page, the cursor and the table they are read from.
    const Fingerprint before = Print();
    const bool encounter = game_.InEncounter;
    lines::Jump jump;
    if (!encounter) {
      const std::int32_t row = lines::RowAfter(game_.LineOffset, n);
      // The answer's destination is read from its own row, and only when the face cell marks a
      // hero's line. Otherwise, and in an encounter, jump keeps its default.
      if (lines::IsHero(table_.Cell(ModuleTable::kFace, row))) {
        jump = lines::JumpOf(table_.Cell(ModuleTable::kGo, row));
      }
    }
    endingPick_ = jump.kind == lines::Jump::kEnd;
    const std::int64_t loads = loads_;
    Act([this, n] { game_.PickAnswer(n); });
    // A changed count means that a module was loaded during the pick, and where its name comes
    // from depends on the state before it: an encounter goes back to ResumeModule, a module jump
    // names its target, and in the remaining cases it is the module at the script's cursor.
    if (loads_ != loads) {
      if (encounter) {
        module_ = game_.ResumeModule;
      } else if (jump.kind == lines::Jump::kModule) {
        module_ = jump.module;
      } else {
        module_ = ScriptModule();
      }
    }
    // Has to follow the update of module_, since it files the rows under that name; so does the
    // closing Print, which includes it.
    Shown();
    ++turns_;
    return Print() == before;
  }

  // After a pick that changed nothing: the ending answer of the script's last adventure.
  bool EndedByLastPick() const {
    return endingPick_ && game_.ScriptCursor == campaign_.LastScriptLine();
  }

  // A page with no answer is the campaign's last page when nothing is left in the script after
  // the cursor, and a dead end anywhere else.
  Verdict PageVerdict() const {
    if (!Answers().empty()) return Verdict::kOn;
    // The test for an empty script is needed because LastScriptLine is then -1, which a cursor of
    // -1 would match. A page without answers inside an encounter is stuck wherever the cursor
    // stands.
    return !campaign_.script.empty() && !game_.InEncounter &&
                   game_.ScriptCursor == campaign_.LastScriptLine()
               ? Verdict::kEnded
               : Verdict::kStuck;
  }

  // The page as a place of the campaign, for --all: a module line at a cursor of the script, or
  // an encounter page with what it offers.
  std::string PlaceKey() const {
    // The leading "$" or "*" keeps encounter keys apart from module keys. The last field is 1 when
    // the second answer is missing, so the same encounter with and without that answer makes two
    // places. The backpack takes no part in either key.
    if (game_.InEncounter) {
      return "$" + game_.EncounterName + "|" + std::to_string(game_.ScriptCursor) + "|" +
             std::to_string(game_.EncounterRepeats) + "|" +
             std::to_string(game_.ShownPage().Answers[1].empty());
    }
    return "*" + cp1251::Lowered(module_) + "|" + std::to_string(game_.LineOffset) + "|" +
           std::to_string(game_.ScriptCursor);
  }

  // The count in the first backpack slot that holds the item, or 0 when no slot does.
  std::int32_t Count(std::int32_t id) const {
    for (const TItem& slot : items_.Backpack) {
      if (slot.ID == id) return slot.Count;
    }
    return 0;
  }

  // Describes the page after a step for the trace, followed by the numbers drawn during that step;
  // Act empties draws before each one.
  std::string TraceState() const {
    std::ostringstream out;
    if (game_.InEncounter) {
      out << "encounter " << Utf8(game_.EncounterName) << " (" << game_.EncounterRepeats
          << " more)";
    } else {
      out << Utf8(module_) << ", line " << Utf8(table_.Cell(ModuleTable::kLine, game_.LineOffset));
    }
    if (!services_.draws.empty()) {
      out << " (draws";
      for (const std::int32_t draw : services_.draws) out << ' ' << draw;
      out << ')';
    }
    return out.str();
  }

  std::string TraceEnd() const {
    std::ostringstream out;
    out << "LineOffset " << game_.LineOffset << "; ScriptCursor " << game_.ScriptCursor
        << "; backpack";
    bool any = false;
    for (const TItem& slot : items_.Backpack) {
      // An ID of 0 marks an empty slot.
      if (slot.ID == 0) continue;
      out << ' ' << slot.ID << 'x' << slot.Count;
      any = true;
    }
    if (!any) out << " empty";
    return out.str();
  }

  std::string Caption(int n) const {
    return Utf8(game_.ShownPage().Answers[static_cast<std::size_t>(n - 1)]);
  }

  // The module lines the last step showed (the page's own line and its answers), by module key
  // and row, and the messages it raised.
  std::vector<std::pair<std::string, std::int32_t>> shown;
  // In UTF-8, ready for the report.
  std::vector<std::string> messages;

  std::mt19937_64& Generator() { return services_.Generator(); }
  std::int32_t Turns() const { return turns_; }

 private:
  template <typename F>
  void Act(F action) {
    // What the previous step left is dropped first, so that afterwards the lists describe this
    // step alone. texts_ keeps the view's count from before the action for Shown to compare with.
    shown.clear();
    messages.clear();
    services_.draws.clear();
    services_.messages.clear();
    texts_ = view_.texts;
    try {
      action();
    } catch (const std::exception& e) {
      // The window's error box: the handler stops where the error was raised.
      messages.push_back(Utf8(e.what()));
    }
    // The messages of the services go in front of a caught error: they were raised while the
    // action still ran, and the error is what stopped it.
    messages.insert(messages.begin(), services_.messages.begin(), services_.messages.end());
  }

  // Lists the module lines now on view, but just when the step showed a text. Without that test a
  // step broken off before its page would count the old page a second time. Encounter pages are
  // left out because they are not lines of a module.
  void Shown() {
    if (view_.texts == texts_ || game_.InEncounter) return;
    const std::string key = cp1251::Lowered(module_);
    shown.emplace_back(key, game_.LineOffset);
    for (int n = 1; n <= GameView::kAnswers; ++n) {
      if (!game_.ShownPage().Answers[static_cast<std::size_t>(n - 1)].empty()) {
        shown.emplace_back(key, lines::RowAfter(game_.LineOffset, n));
      }
    }
  }

  // The module named by the script line at the cursor, without the line's first character: "*Inn"
  // gives "Inn". A cursor outside the script or an empty line gives an empty name.
  std::string ScriptModule() const {
    const auto cursor = static_cast<std::size_t>(game_.ScriptCursor);
    if (game_.ScriptCursor < 0 || cursor >= campaign_.script.size()) return {};
    const std::string& line = campaign_.script[cursor];
    return line.empty() ? std::string() : line.substr(1);
  }

  Fingerprint Print() const {
    return {game_.ShownPage().Text,
            game_.ShownPage().Answers,
            game_.ScriptCursor,
            game_.LineOffset,
            game_.InEncounter,
            game_.EncounterRepeats,
            module_};
  }

  Campaign& campaign_;
  // Declared, with the next three members, before game_: members are built in the order of
  // declaration, and game_ is given all four.
  ModuleTable table_;
  Inventory items_;
  PlayView view_;
  PlayServices services_;
  Game game_{table_, items_, view_, services_};
  std::string module_;
  std::int64_t loads_ = 0;
  std::int64_t texts_ = 0;
  std::int32_t turns_ = 0;
  // Set anew by every pick: whether the answer's jump was an ending. It says nothing about the
  // cursor, which EndedByLastPick checks as well.
  bool endingPick_ = false;
};

struct ModuleLine {
  std::string module;  // as the file is named, UTF-8
  std::string number;  // the Line cell, UTF-8
  std::int64_t shown = 0;
};

// The sums over a whole run. Take is called once for each new step and Finish once for each
// playthrough that reached a verdict, so played is the sum of ended, stuck and looped, and gold
// and rubies hold one value per finished playthrough.
struct Tally {
  std::int64_t played = 0;
  std::int64_t ended = 0;
  std::int64_t stuck = 0;
  std::int64_t looped = 0;
  // Replays made while every answer is tried; stays 0 in random play. It can exceed played,
  // because a path that leads on to further answers, or to a place already known, gets no verdict.
  std::int64_t paths = 0;
  std::optional<std::uint64_t> firstStuck;
  std::optional<std::uint64_t> firstLooped;
  // The answers that lead from New game to the first stuck page. In random play it stays empty, as
  // the seed is enough there.
  std::vector<int> firstStuckAnswers;
  // By lowered module name and row.
  std::map<std::pair<std::string, std::int32_t>, ModuleLine> lines;
  // In the order of first appearance, each text once with its count; hence the linear search in
  // Take instead of a map.
  std::vector<std::pair<std::string, std::int64_t>> messages;
  std::vector<std::int32_t> gold;
  std::vector<std::int32_t> rubies;
  std::vector<std::string> trace;

  void Take(const Playthrough& play) {
    for (const auto& [key, row] : play.shown) {
      auto found = lines.find({key, row});
      // Counts only rows that ListModuleLines entered beforehand; a row that is not in the map is
      // passed over, not added.
      if (found != lines.end()) ++found->second.shown;
    }
    for (const std::string& text : play.messages) {
      auto found = std::find_if(messages.begin(), messages.end(),
                                [&](const auto& m) { return m.first == text; });
      if (found == messages.end()) {
        messages.emplace_back(text, 1);
      } else {
        ++found->second;
      }
    }
  }

  void Finish(const Playthrough& play, Verdict verdict, std::uint64_t seed) {
    ++played;
    if (verdict == Verdict::kEnded) ++ended;
    if (verdict == Verdict::kStuck) {
      ++stuck;
      if (!firstStuck) firstStuck = seed;
    }
    if (verdict == Verdict::kLooped) {
      ++looped;
      if (!firstLooped) firstLooped = seed;
    }
    gold.push_back(play.Count(kGoldItem));
    rubies.push_back(play.Count(kRubyItem));
  }
};

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kEnded:
      return "ended";
    case Verdict::kStuck:
      return "stuck";
    case Verdict::kLooped:
      return "looped";
    default:
      return "on";
  }
}

Campaign ReadCampaign() {
  Campaign campaign;
  campaign.language = settings::Language();
  texts::LoadTextTables(campaign.language);
  campaign.script = files::LoadLines(paths::GamePath("\\init.txt"));
  LoadCatalogue(paths::GamePath("\\bases\\items.dat"), campaign.catalogue);
  return campaign;
}

// Every line of every module file of the language, each with no showing yet.
void ListModuleLines(const Campaign& campaign, Tally& tally) {
  const fs::path folder = paths::GamePath("\\modules\\" + campaign.language);
  std::error_code error;
  std::vector<fs::path> files;
  // Given an error code, the iterator of a folder that cannot be opened is simply at its end, so
  // the list of lines stays empty and no exception is thrown.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = paths::Display(entry.path().filename());
    // The length test keeps substr within the name and leaves out a file called just ".mdl". The
    // ending is compared without regard to case.
    if (name.size() > 4 && cp1251::Lowered(name.substr(name.size() - 4)) == ".mdl") {
      files.push_back(entry.path());
    }
  }
  for (const fs::path& file : files) {
    const std::string name = paths::Display(file.filename());
    const std::string module = name.substr(0, name.size() - 4);
    ModuleTable table;
    module_file::ReadLines(profile::ProfileReader::FromFile(file), module_file::kPlayerLines,
                           table);
    for (std::int32_t row = 0; row < module_file::kPlayerLines; ++row) {
      const std::string& number = table.Cell(ModuleTable::kLine, row);
      // A row without a number holds no line, so it is not reported as never shown.
      if (number.empty()) continue;
      // The key is lowered to match the one Playthrough::Shown builds, while the value keeps the
      // file's own spelling for the report. The map also orders the report, whatever order the
      // folder was listed in.
      tally.lines[{cp1251::Lowered(module), row}] = {Utf8(module), Utf8(number), 0};
    }
  }
}

void PlayAtRandom(Campaign& campaign, const PlayOptions& options, Tally& tally) {
  for (std::int32_t i = 0; i < options.count; ++i) {
    // Each playthrough has a seed of its own: from seed 10, a count of 3 plays 10, 11 and 12. A
    // reported seed can therefore be played again alone with a count of 1.
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
    Playthrough play(campaign, seed);
    play.Start();
    tally.Take(play);
    if (options.trace) {
      tally.trace.push_back("seed " + std::to_string(seed));
      tally.trace.push_back("new game -> " + play.TraceState());
      for (const std::string& message : play.messages) tally.trace.push_back("  " + message);
    }
    // The answers that changed nothing on the page as it is now.
    std::set<int> inert;
    Verdict verdict = Verdict::kOn;
    while (verdict == Verdict::kOn) {
      verdict = play.PageVerdict();
      if (verdict != Verdict::kOn) break;
      std::vector<int> answers;
      for (const int n : play.Answers()) {
        // An answer that did nothing is not tried again while the page stays the same. With
        // answers 1 and 2, if both prove inert, the list is empty and the page is stuck, without
        // spending the turns up to the limit.
        if (!inert.count(n)) answers.push_back(n);
      }
      if (answers.empty()) {
        verdict = Verdict::kStuck;
        break;
      }
      // Tested after the page's verdict, so a playthrough whose last allowed turn brings it to the
      // final page still counts as ended.
      if (play.Turns() >= options.turnLimit) {
        verdict = Verdict::kLooped;
        break;
      }
      const int n = answers[std::uniform_int_distribution<std::size_t>(
          0, answers.size() - 1)(play.Generator())];
      // Read before the pick, which may replace the page and its captions.
      const std::string caption = play.Caption(n);
      const bool nothing = play.Pick(n);
      tally.Take(play);
      if (options.trace) {
        tally.trace.push_back("turn " + std::to_string(play.Turns()) + ": answer " +
                              std::to_string(n) + " \"" + caption + "\" -> " + play.TraceState());
        for (const std::string& message : play.messages) tally.trace.push_back("  " + message);
      }
      if (!nothing) {
        // Any change may alter what the answers do, so all of them are open again.
        inert.clear();
      } else if (play.EndedByLastPick()) {
        verdict = Verdict::kEnded;
      } else {
        inert.insert(n);
      }
    }
    tally.Finish(play, verdict, seed);
    if (options.trace) {
      tally.trace.push_back("end: " + std::string(VerdictName(verdict)) + " after " +
                            std::to_string(play.Turns()) + " turns; " + play.TraceEnd());
    }
  }
}

// Breadth first over the answers of the places the campaign shows, each reached again from New
// game by its path of answers under the one seed: the model has no copy of its state to go back
// to, and a replay is the same game by construction.
void PlayEveryAnswer(Campaign& campaign, const PlayOptions& options, Tally& tally) {
  // The inner braces make one empty path, which stands for the page that New game shows.
  std::deque<std::vector<int>> paths{{}};
  std::set<std::string> explored;
  // For each place: how many answers it offers, and how many of them turned out to do nothing.
  std::map<std::string, std::pair<std::size_t, std::size_t>> offers;
  while (!paths.empty()) {
    const std::vector<int> path = std::move(paths.front());
    paths.pop_front();
    ++tally.paths;
    Playthrough play(campaign, options.seed);
    play.Start();
    std::string parent;
    bool nothing = false;
    for (const int n : path) {
      // After the loop, parent is the place where the last answer was picked, and nothing tells
      // whether that pick had an effect.
      parent = play.PlaceKey();
      nothing = play.Pick(n);
    }
    // Only the last step is new; the rest was counted by the path it came from.
    tally.Take(play);
    const auto finish = [&](Verdict verdict) {
      tally.Finish(play, verdict, options.seed);
      // Finish has already counted this verdict, so a count of 1 marks the first stuck path, and
      // later ones do not replace it.
      if (verdict == Verdict::kStuck && tally.firstStuckAnswers.empty() && tally.stuck == 1) {
        tally.firstStuckAnswers = path;
      }
    };
    if (!path.empty() && nothing) {
      if (play.EndedByLastPick()) {
        finish(Verdict::kEnded);
      } else if (auto& [offered, inert] = offers[parent]; ++inert == offered) {
        finish(Verdict::kStuck);
      }
      continue;
    }
    const Verdict verdict = play.PageVerdict();
    if (verdict != Verdict::kOn) {
      finish(verdict);
      continue;
    }
    // The length of the path is its number of turns, as every answer in it is one pick.
    if (static_cast<std::int64_t>(path.size()) >= options.turnLimit) {
      finish(Verdict::kLooped);
      continue;
    }
    const std::string place = play.PlaceKey();
    const std::vector<int> answers = play.Answers();
    // The queue runs from shorter paths to longer ones, so a known place was first reached in no
    // more picks than now. This path ends here without a verdict, and that is what keeps the
    // search from circling among the same places.
    if (offers.count(place)) continue;
    offers[place] = {answers.size(), 0};
    for (const int n : answers) {
      if (!explored.insert(place + "|" + std::to_string(n)).second) continue;
      std::vector<int> next = path;
      next.push_back(n);
      paths.push_back(std::move(next));
    }
  }
}

struct Spread {
  std::int32_t min = 0;
  double median = 0;
  std::int32_t max = 0;
};

// Takes a copy, because sorting would disturb the order of the tally's values. For 1, 4, 6, 9 the
// median is (4 + 6) / 2.0 = 5; dividing by 2.0 keeps the half, so 1 and 2 give 1.5. No values give
// nullopt, since front and back need at least one.
std::optional<Spread> SpreadOf(std::vector<std::int32_t> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  const double median =
      values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
  return Spread{values.front(), median, values.back()};
}

// The stream's default format drops trailing zeros: 5.0 prints as 5 and 4.5 as 4.5. std::to_string
// would print 5.000000.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The pointers lead into the tally's map, so they hold only as long as the tally lives.
std::vector<const ModuleLine*> SortedLines(const Tally& tally) {
  std::vector<const ModuleLine*> lines;
  for (const auto& entry : tally.lines) lines.push_back(&entry.second);
  // Never shown first; the map's order (module, row) within each part.
  std::stable_partition(lines.begin(), lines.end(),
                        [](const ModuleLine* line) { return line->shown == 0; });
  return lines;
}

void PrintJson(const Tally& tally, const PlayOptions& options, std::ostream& out) {
  const auto seed = [](const std::optional<std::uint64_t>& s) {
    return s ? std::to_string(*s) : std::string("null");
  };
  out << "{\"played\": " << tally.played << ", \"ended\": " << tally.ended
      << ", \"stuck\": " << tally.stuck << ", \"looped\": " << tally.looped
      << ", \"first_stuck_seed\": " << seed(tally.firstStuck)
      << ", \"first_looped_seed\": " << seed(tally.firstLooped);
  if (options.everyAnswer) {
    out << ", \"paths\": " << tally.paths << ", \"first_stuck_answers\": [";
    for (std::size_t i = 0; i < tally.firstStuckAnswers.size(); ++i) {
      out << (i ? ", " : "") << tally.firstStuckAnswers[i];
    }
    out << "]";
  }
  out << ",\n \"lines\": [";
  bool first = true;
  for (const ModuleLine* line : SortedLines(tally)) {
    // A number of digits alone is written bare and any other in quotes: 12 stays 12, while 12a
    // becomes "12a".
    const bool digits = !line->number.empty() && IsAllDigits(line->number);
    out << (first ? "\n  " : ",\n  ") << "{\"module\": " << check::JsonQuote(line->module)
        << ", \"line\": " << (digits ? line->number : check::JsonQuote(line->number))
        << ", \"shown\": " << line->shown << "}";
    first = false;
  }
  out << "],\n \"messages\": [";
  first = true;
  for (const auto& [text, count] : tally.messages) {
    out << (first ? "\n  " : ",\n  ") << "{\"text\": " << check::JsonQuote(text)
        << ", \"count\": " << count << "}";
    first = false;
  }
  out << "]";
  for (const auto& [name, values] : {std::pair{"gold", &tally.gold}, {"rubies", &tally.rubies}}) {
    out << ",\n \"" << name << "\": ";
    if (const auto spread = SpreadOf(*values)) {
      out << "{\"min\": " << spread->min << ", \"median\": " << Number(spread->median)
          << ", \"max\": " << spread->max << "}";
    } else {
      out << "null";
    }
  }
  if (options.trace) {
    out << ",\n \"trace\": [";
    for (std::size_t i = 0; i < tally.trace.size(); ++i) {
      out << (i ? ",\n  " : "\n  ") << check::JsonQuote(tally.trace[i]);
    }
    out << "]";
  }
  out << "}\n";
}

// The report's words in one language. The tables below are filled by position and all fields have
// one type, so a new field must be put at the same place here and in both tables: the compiler
// does not notice a swap.
struct Words {
  const char* played;
  const char* ended;
  const char* stuck;
  const char* looped;
  const char* first;
  const char* paths;
  const char* answers;
  const char* lines;
  const char* never;
  const char* messages;
  const char* none;
  const char* gold;
  const char* rubies;
  const char* least;
  const char* median;
  const char* most;
};

const Words kRussian{"Сыграно",
                     "дошли до конца",
                     "застряли",
                     "зациклились",
                     "первое",
                     "путей",
                     "ответы",
                     "Строки (модуль, строка, показана раз):",
                     "не показана ни разу",
                     "Сообщения:",
                     "нет",
                     "Золото в конце",
                     "Рубины в конце",
                     "меньше всего",
                     "медиана",
                     "больше всего"};
const Words kEnglish{"Played",
                     "ended",
                     "stuck",
                     "looped",
                     "first",
                     "paths",
                     "answers",
                     "Lines (module, line, times shown):",
                     "never shown",
                     "Messages:",
                     "none",
                     "Gold at the end",
                     "Rubies at the end",
                     "least",
                     "median",
                     "most"};

void PrintText(const Tally& tally, const PlayOptions& options, const Words& w, std::ostream& out) {
  for (const std::string& line : tally.trace) out << line << '\n';
  const auto first = [&](const std::optional<std::uint64_t>& seed, bool stuck) {
    if (!seed) return std::string();
    // Written as the option itself, so that it can be copied to the command line to play the case
    // again.
    std::string text = std::string(" (") + w.first + ": --seed " + std::to_string(*seed);
    if (stuck && options.everyAnswer) {
      text += std::string(", ") + w.answers + ":";
      for (const int n : tally.firstStuckAnswers) text += " " + std::to_string(n);
    }
    return text + ")";
  };
  out << w.played << ": " << tally.played;
  if (options.everyAnswer) out << " (" << w.paths << ": " << tally.paths << ")";
  out << "; " << w.ended << ": " << tally.ended << "; " << w.stuck << ": " << tally.stuck
      << first(tally.firstStuck, true) << "; " << w.looped << ": " << tally.looped
      << first(tally.firstLooped, false) << '\n';
  out << w.lines << '\n';
  // Columns by characters, not bytes: module names may be Cyrillic.
  const auto width = [](const std::string& utf8) {
    // Counts the bytes that are not UTF-8 continuation bytes, those of the form 10xxxxxx, which
    // gives one for each character: two Cyrillic letters take four bytes and count as 2.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
  };
  std::size_t moduleWidth = 0;
  std::size_t numberWidth = 0;
  for (const auto& entry : tally.lines) {
    moduleWidth = std::max(moduleWidth, width(entry.second.module));
    numberWidth = std::max(numberWidth, width(entry.second.number));
  }
  for (const ModuleLine* line : SortedLines(tally)) {
    // Module names are aligned left with a gap of two, line numbers right. With a widest name of
    // 6, "Inn" gets 6 - 3 + 2 = 5 blanks. The widths were taken over the same lines, so the
    // differences cannot fall below zero, which would wrap round in the unsigned type.
    out << "  " << line->module << std::string(moduleWidth - width(line->module) + 2, ' ')
        << std::string(numberWidth - width(line->number), ' ') << line->number << "  "
        << line->shown << (line->shown == 0 ? std::string("  (") + w.never + ")" : std::string())
        << '\n';
  }
  out << w.messages;
  if (tally.messages.empty()) out << ' ' << w.none;
  out << '\n';
  for (const auto& [text, count] : tally.messages) out << "  " << count << "x  " << text << '\n';
  for (const auto& [name, values] : {std::pair{w.gold, &tally.gold}, {w.rubies, &tally.rubies}}) {
    out << name << ": ";
    if (const auto spread = SpreadOf(*values)) {
      out << w.least << ' ' << spread->min << ", " << w.median << ' ' << Number(spread->median)
          << ", " << w.most << ' ' << spread->max << '\n';
    } else {
      out << w.none << '\n';
    }
  }
}

}  // namespace

int RunPlaythroughs(const PlayOptions& options, std::ostream& out) {
  Campaign campaign = ReadCampaign();
  Tally tally;
  // Has to come before the playing, because Tally::Take counts only the lines already listed; it
  // is also what lets a line that is never shown appear in the report.
  ListModuleLines(campaign, tally);
  if (options.everyAnswer) {
    PlayEveryAnswer(campaign, options, tally);
  } else {
    PlayAtRandom(campaign, options, tally);
  }
  if (options.json) {
    PrintJson(tally, options, out);
  } else {
    PrintText(tally, options, campaign.language == "ru" ? kRussian : kEnglish, out);
  }
  // The result is 1 when some playthrough got stuck or reached the turn limit and 0 otherwise.
  // Messages and lines never shown do not affect it.
  return tally.stuck > 0 || tally.looped > 0 ? 1 : 0;
}
