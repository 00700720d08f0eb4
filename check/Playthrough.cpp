// Campaigns played through the game's own model with a view that only records, so that a
// playthrough makes the same calls as the game window for the same answers. The rules of when a
// playthrough is over are in docs/checking.md; this file keeps them in Verdict.
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>
#include "check/Findings.h"
#include "check/PlayFiles.h"
#include "check/PlayRun.h"
#include "check/Playthroughs.h"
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
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace fs = std::filesystem;

namespace playthroughs {

// The picture loader's checks without decoding, so that a missing portrait ends the turn where the
// window's would.
class PlayView : public GameView {
 public:
  explicit PlayView(play_files::Files& files) : files_(files) {}

  void ShowText(const std::string&) override { ++texts; }
  void ShowAnswer(int, const std::string&) override {}
  void ShowPortrait(const fs::path& picture) override {
    const std::string& error = files_.PictureError(picture);
    if (!error.empty()) throw Error(error);
  }
  void ShowHint(const std::string&) override {}
  void ShowScreen(std::uint8_t) override {}

  std::int64_t texts = 0;

 private:
  play_files::Files& files_;
};

// Every chance of the playthrough, its answers included, from one generator seeded once, so that
// the seed alone replays it; the files as the run has read them.
class PlayServices : public GameServices {
 public:
  PlayServices(play_files::Files& files, std::uint64_t seed)
      : GameServices(files.Folder()), files_(files), generator(seed) {}

  std::int32_t RandomBetween(std::int32_t lo, std::int32_t hi) override {
    // The bounds as the program's own draw takes them.
    if (static_cast<std::int64_t>(hi) == static_cast<std::int64_t>(lo) - 1) hi = lo;
    if (lo > hi) std::swap(lo, hi);
    const auto value =
        static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(generator));
    draws.push_back(value);
    return value;
  }
  void Reseed() override {}
  void RandomPhrase(std::string_view language, std::string_view pool,
                    std::string& phrase) override {
    const play_files::TextFile& file = files_.Pool(language, pool);
    if (!file.error.empty()) {
      ShowMissingFile(Folder().StringsPath(language, std::string(pool) + ".txt"));
      return;
    }
    const std::vector<std::string>& lines = file.lines;
    if (lines.empty()) return;
    const auto pick = std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(generator);
    phrase = texts::ExpandTemplate(lines[pick]);
  }
  void ShowMissingFile(const fs::path& file) override {
    messages.push_back(Utf8(texts::MissingFileMessage(file)));
  }
  void ShowMessage(const std::string& text) override { messages.push_back(Utf8(text)); }

  fs::path GamePath(std::string_view relative) override { return files_.GamePath(relative); }
  bool IsReadable(const fs::path& file) override { return files_.IsReadable(file); }
  std::vector<std::string> LoadLines(const fs::path& file) override {
    const play_files::TextFile& text = files_.Text(file);
    if (!text.error.empty()) throw Error(text.error);
    return text.lines;
  }
  module_file::PlayerModule ReadModule(const fs::path& file) override {
    return files_.Module(file);
  }

  std::mt19937_64& Generator() { return generator; }

  std::vector<std::int32_t> draws;
  std::vector<std::string> messages;

 private:
  play_files::Files& files_;
  std::mt19937_64 generator;
};

// What tells one state of the game from another for the player: a pick that leaves all of it as
// it was has done nothing.
using Fingerprint = std::tuple<std::string, std::array<std::string, GameView::kAnswers>,
                               std::int32_t, std::int32_t, bool, std::int32_t, std::string>;

// The fingerprint of the game as it is, by reference: kept as a Fingerprint, or compared with one
// without copying the texts.
auto Print(const Game& game, const std::string& module) {
  return std::tie(game.ShownPage().Text, game.ShownPage().Answers, game.ScriptCursor,
                  game.LineOffset, game.InEncounter, game.EncounterRepeats, module);
}

class Playthrough {
 public:
  Playthrough(const Campaign& campaign, const LineIndex& index, play_files::Files& files,
              std::uint64_t seed)
      : campaign_(campaign), index_(index), view_(files), services_(files, seed) {
    items_.Catalogue = campaign.catalogue;
    items_.ResetBackpack();
    game_.Language = campaign.language;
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
    if (loads_ > 0) SetModule(ScriptModule());
    Shown();
  }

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
    const Fingerprint before = Print(game_, module_);
    const bool encounter = game_.InEncounter;
    const lines::Jump jump =
        encounter ? lines::Jump{} : lines::AnswerJump(table_, lines::RowAfter(game_.LineOffset, n));
    endingPick_ = jump.kind == lines::Jump::kEnd;
    const std::int64_t loads = loads_;
    Act([this, n] { game_.PickAnswer(n); });
    if (loads_ != loads) {
      if (encounter) {
        SetModule(game_.ResumeModule);
      } else if (jump.kind == lines::Jump::kModule) {
        SetModule(jump.module);
      } else {
        SetModule(ScriptModule());
      }
    }
    Shown();
    ++turns_;
    return Print(game_, module_) == before;
  }

  // After a pick that changed nothing: the ending answer of the script's last adventure.
  bool EndedByLastPick() const {
    return endingPick_ && game_.ScriptCursor == campaign_.LastScriptLine();
  }

  // A page with no answer is the campaign's last page when nothing is left in the script after
  // the cursor, and a dead end anywhere else.
  Verdict PageVerdict() const {
    if (!Answers().empty()) return Verdict::kOn;
    return !campaign_.script.empty() && !game_.InEncounter &&
                   game_.ScriptCursor == campaign_.LastScriptLine()
               ? Verdict::kEnded
               : Verdict::kStuck;
  }

  // The page as a place of the campaign, for --all: a module line at a cursor of the script, or
  // an encounter page with what it offers.
  std::string PlaceKey() const {
    if (game_.InEncounter) {
      return "$" + game_.EncounterName + "|" + std::to_string(game_.ScriptCursor) + "|" +
             std::to_string(game_.EncounterRepeats) + "|" +
             std::to_string(game_.ShownPage().Answers[1].empty());
    }
    return "*" + cp1251::Lowered(module_) + "|" + std::to_string(game_.LineOffset) + "|" +
           std::to_string(game_.ScriptCursor);
  }

  std::int32_t Count(std::int32_t id) const {
    for (const TItem& slot : items_.Backpack) {
      if (slot.ID == id) return slot.Count;
    }
    return 0;
  }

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

  // The module lines the last step showed (the page's own line and its answers), by their index,
  // and the messages it raised.
  std::vector<std::int32_t> shown;
  std::vector<std::string> messages;

  std::mt19937_64& Generator() { return services_.Generator(); }
  std::int32_t Turns() const { return turns_; }

  // The module being played, by its number in the index, or -1 for one without a file.
  std::int32_t ModuleNumber() const { return moduleNumber_; }
  // The index of the page's line, or -1 on an encounter page or a row without a line.
  std::int32_t PageLine() const {
    if (game_.InEncounter || moduleRows_ == nullptr || game_.LineOffset < 0 ||
        static_cast<std::size_t>(game_.LineOffset) >= moduleRows_->size()) {
      return -1;
    }
    return (*moduleRows_)[static_cast<std::size_t>(game_.LineOffset)];
  }
  // Where the playthrough is, for the seeds of those that go wrong.
  Tally::Wrong Place(std::int64_t playthrough, std::uint64_t seed) const {
    Tally::Wrong place{playthrough, seed, module_, -1, {}, turns_};
    if (game_.InEncounter) {
      place.encounter = game_.EncounterName;
    } else {
      place.row = game_.LineOffset;
    }
    return place;
  }

 private:
  template <typename F>
  void Act(F action) {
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
    messages.insert(messages.begin(), services_.messages.begin(), services_.messages.end());
  }

  void SetModule(std::string module) {
    module_ = std::move(module);
    moduleNumber_ = index_.NumberOf(module_);
    moduleRows_ =
        moduleNumber_ < 0 ? nullptr : &index_.modules[static_cast<std::size_t>(moduleNumber_)].rows;
  }

  void Shown() {
    if (view_.texts == texts_ || game_.InEncounter || moduleRows_ == nullptr) return;
    const auto record = [this](std::int32_t row) {
      if (row >= 0 && static_cast<std::size_t>(row) < moduleRows_->size()) {
        const std::int32_t line = (*moduleRows_)[static_cast<std::size_t>(row)];
        if (line >= 0) shown.push_back(line);
      }
    };
    record(game_.LineOffset);
    for (int n = 1; n <= GameView::kAnswers; ++n) {
      if (!game_.ShownPage().Answers[static_cast<std::size_t>(n - 1)].empty()) {
        record(lines::RowAfter(game_.LineOffset, n));
      }
    }
  }

  std::string ScriptModule() const {
    const auto cursor = static_cast<std::size_t>(game_.ScriptCursor);
    if (game_.ScriptCursor < 0 || cursor >= campaign_.script.size()) return {};
    const std::string& line = campaign_.script[cursor];
    return line.empty() ? std::string() : line.substr(1);
  }

  const Campaign& campaign_;
  const LineIndex& index_;
  ModuleTable table_;
  Inventory items_;
  PlayView view_;
  PlayServices services_;
  Game game_{table_, items_, view_, services_};
  std::string module_;
  const std::vector<std::int32_t>* moduleRows_ = nullptr;
  std::int32_t moduleNumber_ = -1;
  std::int64_t loads_ = 0;
  std::int64_t texts_ = 0;
  std::int32_t turns_ = 0;
  bool endingPick_ = false;
};

// Playthrough number Number of the run, at random from its own seed; false when Stop ended it
// before it was over, which leaves it out of the tally's verdicts.
bool PlayOne(const Campaign& campaign, const LineIndex& index, play_files::Files& files,
             const PlayOptions& options, std::int64_t number, Tally& tally,
             const std::stop_token& stop) {
  const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(number);
  tally.playthrough = number;
  Playthrough play(campaign, index, files, seed);
  play.Start();
  tally.Take(play);
  if (options.trace) {
    tally.Trace("seed " + std::to_string(seed));
    tally.Trace("new game -> " + play.TraceState());
    for (const std::string& message : play.messages) tally.Trace("  " + message);
  }
  // The answers that changed nothing on the page as it is now.
  std::set<int> inert;
  Verdict verdict = Verdict::kOn;
  while (verdict == Verdict::kOn) {
    verdict = play.PageVerdict();
    if (verdict != Verdict::kOn) break;
    std::vector<int> answers;
    for (const int n : play.Answers()) {
      if (!inert.count(n)) answers.push_back(n);
    }
    if (answers.empty()) {
      verdict = Verdict::kStuck;
      break;
    }
    if (play.Turns() >= options.turnLimit) {
      verdict = Verdict::kLooped;
      break;
    }
    if (stop.stop_requested()) return false;
    const int n = answers[std::uniform_int_distribution<std::size_t>(
        0, answers.size() - 1)(play.Generator())];
    const std::string caption = options.trace ? play.Caption(n) : std::string();
    const bool nothing = play.Pick(n);
    tally.Take(play);
    if (options.trace) {
      tally.Trace("turn " + std::to_string(play.Turns()) + ": answer " + std::to_string(n) + " \"" +
                  caption + "\" -> " + play.TraceState());
      for (const std::string& message : play.messages) tally.Trace("  " + message);
    }
    if (!nothing) {
      inert.clear();
    } else if (play.EndedByLastPick()) {
      verdict = Verdict::kEnded;
    } else {
      inert.insert(n);
    }
  }
  tally.Finish(play, verdict, seed);
  if (options.trace) {
    tally.Trace("end: " + std::string(VerdictName(verdict)) + " after " +
                std::to_string(play.Turns()) + " turns; " + play.TraceEnd());
  }
  return true;
}

// The cores this process may run on.
int Cores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// Work(job) for each job on a thread of its own, while the calling thread calls Waiting now and
// then; the first error a job raised is raised again once every thread has ended.
void OnThreads(std::size_t jobs, const std::function<void(std::size_t)>& work,
               const std::function<void()>& waiting) {
  std::vector<std::exception_ptr> errors(jobs);
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = jobs;
  std::vector<std::thread> threads;
  try {
    for (std::size_t job = 0; job < jobs; ++job) {
      threads.emplace_back([&, job] {
        try {
          work(job);
        } catch (...) {
          errors[job] = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_one();
      });
    }
  } catch (...) {
    // No thread to be had: the jobs started end by themselves.
    for (std::thread& thread : threads) thread.join();
    throw;
  }
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
      waiting();
    }
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

void Tally::Take(const Playthrough& play) {
  for (const std::int32_t line : play.shown) {
    const auto at = static_cast<std::size_t>(line);
    ++shown[at];
    if (lineSeen_[at] == playthrough) continue;
    lineSeen_[at] = playthrough;
    ++reached[at];
    const auto module = static_cast<std::size_t>(index_->lines[at].moduleNumber);
    if (moduleSeen_[module] == playthrough) continue;
    moduleSeen_[module] = playthrough;
    ++modulePlayed[module];
  }
  for (const std::string& text : play.messages) {
    auto found = std::find_if(messages.begin(), messages.end(),
                              [&](const Message& m) { return m.text == text; });
    if (found == messages.end()) {
      messages.push_back({text, 1, {playthrough, met_++}});
    } else {
      ++found->count;
    }
  }
}

void Tally::Finish(const Playthrough& play, Verdict verdict, std::uint64_t seed) {
  ++played;
  if (verdict == Verdict::kEnded) {
    ++ended;
    // On a page without answers, or by an ending answer that changed nothing.
    if (play.Answers().empty()) {
      if (const std::int32_t line = play.PageLine(); line >= 0) {
        ++endedOn[static_cast<std::size_t>(line)];
      }
    } else if (const std::int32_t module = play.ModuleNumber(); module >= 0) {
      ++endedByAnswer[static_cast<std::size_t>(module)];
    }
  }
  if (verdict == Verdict::kStuck) {
    ++stuck;
    Keep(stuckSeeds, play.Place(playthrough, seed));
  }
  if (verdict == Verdict::kLooped) {
    ++looped;
    Keep(loopedSeeds, play.Place(playthrough, seed));
  }
  ++gold[play.Count(kGoldItem)];
  ++rubies[play.Count(kRubyItem)];
}

// Playthroughs 0 to count - 1 on the threads of the options, each thread taking the next few in
// turn, with files and a tally of its own; the shares merged as if one thread had played them all
// in order. Progress is told the number played so far, now and then, while they play.
Tally PlayAtRandom(const Campaign& campaign, const LineIndex& index, std::uint64_t run,
                   const PlayOptions& options, const std::function<void(std::int64_t)>& progress,
                   const std::stop_token& stop) {
  const std::int64_t count = options.count;
  const auto jobs = static_cast<std::size_t>(std::clamp<std::int64_t>(
      options.jobs > 0 ? options.jobs : Cores(), 1, std::max<std::int64_t>(count, 1)));
  // Few enough to share the work out evenly, enough that the threads seldom meet at the counter.
  const std::int64_t batch =
      std::clamp<std::int64_t>(count / (static_cast<std::int64_t>(jobs) * 8), 1, 16);
  std::atomic<std::int64_t> next{0};
  std::atomic<std::int64_t> played{0};
  // Each on cache lines of its own, since each thread counts into its share at every turn.
  struct alignas(64) Share {
    Tally tally;
  };
  std::vector<Share> shares(jobs, Share{Tally(index)});
  const auto play = [&](std::size_t job) {
    try {
      play_files::Files files(campaign.folder, run);
      for (std::int64_t first = next.fetch_add(batch); first < count;
           first = next.fetch_add(batch)) {
        for (std::int64_t i = first; i < std::min(first + batch, count); ++i) {
          if (!PlayOne(campaign, index, files, options, i, shares[job].tally, stop)) return;
          played.fetch_add(1, std::memory_order_relaxed);
        }
      }
    } catch (...) {
      // The others stop after the playthroughs they have begun.
      next = count;
      throw;
    }
  };
  OnThreads(jobs, play, [&] { progress(played.load(std::memory_order_relaxed)); });
  progress(played.load());
  Tally tally = std::move(shares.front().tally);
  for (std::size_t job = 1; job < jobs; ++job) tally.Merge(std::move(shares[job].tally));
  tally.PutInOrder();
  return tally;
}

// Breadth first over the answers of the places the campaign shows, each reached again from New
// game by its path of answers under the one seed: the model has no copy of its state to go back
// to, and a replay is the same game by construction.
void PlayEveryAnswer(const Campaign& campaign, const LineIndex& index, play_files::Files& files,
                     const PlayOptions& options, Tally& tally) {
  std::deque<std::vector<int>> paths{{}};
  std::set<std::string> explored;
  // For each place: how many answers it offers, and how many of them turned out to do nothing.
  std::map<std::string, std::pair<std::size_t, std::size_t>> offers;
  while (!paths.empty()) {
    const std::vector<int> path = std::move(paths.front());
    paths.pop_front();
    ++tally.paths;
    Playthrough play(campaign, index, files, options.seed);
    play.Start();
    std::string parent;
    bool nothing = false;
    for (const int n : path) {
      parent = play.PlaceKey();
      nothing = play.Pick(n);
    }
    // Only the last step is new; the rest was counted by the path it came from.
    tally.Take(play);
    const auto finish = [&](Verdict verdict) {
      tally.Finish(play, verdict, options.seed);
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
    if (static_cast<std::int64_t>(path.size()) >= options.turnLimit) {
      finish(Verdict::kLooped);
      continue;
    }
    const std::string place = play.PlaceKey();
    const std::vector<int> answers = play.Answers();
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

}  // namespace playthroughs
