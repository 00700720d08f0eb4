// A run of playthroughs: the campaign read, played, and what the plays met reported.
#include "check/Playthroughs.h"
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
#include "engine/Game.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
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

// Reads a campaign, numbers the lines of its modules, has it played and turns the tally into
// printed results or into counts by module and row. The campaign must be read first, since its
// language decides which modules are listed. The index made from them comes next, because the
// plays turn a page's row into a line number through it and the tally counts by those numbers.
// RunPlaythroughs does this once and prints, while CampaignPlays keeps the campaign and builds
// files and index afresh for each Play.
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

// The language is settled before the text tables because they are loaded for it.
Campaign ReadCampaign(const GameFolder& folder) {
  Campaign campaign;
  campaign.folder = folder;
  campaign.language = settings::Language(folder);
  texts::LoadTextTables(folder, campaign.language);
  campaign.script = files::LoadLines(folder.ScriptPath());
  LoadCatalogue(folder.CataloguePath(), campaign.catalogue);
  return campaign;
}

// Every line of every module of the campaign, read as the playthroughs will read them.
LineIndex ListModuleLines(const Campaign& campaign, play_files::Files& files) {
  struct Sorted {
    std::string name;
    std::map<std::int32_t, std::string> lines;  // by row, the Line cell
  };
  // Keyed by the lister's key, so modules are numbered in key order. Two files with the same key
  // share one entry: the later name stays, and a row found in both keeps the later cell.
  std::map<std::string, Sorted> sorted;
  for (const module_list::Module& module :
       module_list::List(campaign.folder, campaign.language).modules) {
    Sorted& entry = sorted[module_list::Key(module.name)];
    entry.name = module.name;
    for (const auto& [row, cells] : files.Module(module.file).rows) {
      entry.lines[row] = cells[ModuleTable::kLine];
    }
  }
  LineIndex index;
  for (auto& [key, module] : sorted) {
    const auto number = static_cast<std::int32_t>(index.modules.size());
    index.numbers[key] = number;
    LineIndex::Module& listed = index.modules.emplace_back();
    listed.name = module.name;
    // A module without lines still gets its number but keeps an empty row table, which PageLine's
    // size check turns into -1.
    if (module.lines.empty()) continue;
    // Rows without a line stay -1. If the first module has lines at rows 0 and 3, rows[0] is 0,
    // rows[3] is 1 and the rest are -1. Rows are used unchecked below, so they must lie under
    // kPlayerLines.
    listed.rows.assign(module_file::kPlayerLines, -1);
    for (const auto& [row, line] : module.lines) {
      listed.rows[static_cast<std::size_t>(row)] = static_cast<std::int32_t>(index.lines.size());
      index.lines.push_back({Utf8(module.name), Utf8(line), number, row});
    }
  }
  return index;
}

}  // namespace playthroughs

int RunPlaythroughs(const GameFolder& folder, const PlayOptions& options, std::ostream& out,
                    std::ostream* progress) {
  const playthroughs::Campaign campaign = playthroughs::ReadCampaign(folder);
  const playthroughs::Words& words =
      campaign.language == "ru" ? playthroughs::kRussian : playthroughs::kEnglish;
  const std::uint64_t run = play_files::NewRun();
  play_files::Files files(campaign.folder, run);
  const playthroughs::LineIndex index = playthroughs::ListModuleLines(campaign, files);
  playthroughs::Tally tally(index);
  if (options.everyAnswer) {
    playthroughs::PlayEveryAnswer(campaign, index, files, options, tally);
    // Only this branch needs it: PlayAtRandom puts its merged tally in order before returning it.
    tally.PutInOrder();
  } else {
    playthroughs::ProgressLine line(options.json ? nullptr : progress, words, options.count,
                                    options.progressDelay);
    tally = playthroughs::PlayAtRandom(campaign, index, run, options,
                                       [&](std::int64_t played) { line.Update(played); });
  }
  if (options.json) {
    playthroughs::PrintJson(tally, index, options, out);
  } else {
    playthroughs::PrintText(tally, index, options, words, out);
  }
  // Messages met during play do not affect the exit code.
  return tally.stuck > 0 || tally.looped > 0 ? 1 : 0;
}

const std::size_t CampaignPlays::kKeptSeeds = playthroughs::Tally::kKeptSeeds;

// Binary search, so lines must stay ascending by row. With rows 0, 3 and 7, asking for 5 lands on
// 7 and gives null.
const PlayCounts::Line* PlayCounts::Module::AtRow(std::int32_t row) const {
  const auto found =
      std::lower_bound(lines.begin(), lines.end(), row,
                       [](const Line& line, std::int32_t r) { return line.row < r; });
  return found != lines.end() && found->row == row ? &*found : nullptr;
}

// The pointer leads into modules, so it holds only while that vector is left unchanged.
const PlayCounts::Module* PlayCounts::Of(const std::string& name) const {
  const auto found = numbers_.find(module_list::Key(name));
  return found == numbers_.end() ? nullptr : &modules[found->second];
}

CampaignPlays::CampaignPlays(const GameFolder& folder)
    : campaign_(std::make_unique<playthroughs::Campaign>(playthroughs::ReadCampaign(folder))) {}

// Defined here because the header only declares Campaign, and the unique_ptr needs the complete
// type to delete it.
CampaignPlays::~CampaignPlays() = default;

namespace {

std::vector<PlayCounts::Seed> SeedsOf(const std::vector<playthroughs::Tally::Wrong>& wrong) {
  std::vector<PlayCounts::Seed> seeds;
  for (const playthroughs::Tally::Wrong& w : wrong) {
    seeds.push_back({w.seed, w.module, w.row, w.encounter, w.turns});
  }
  return seeds;
}

}  // namespace

std::optional<PlayCounts> CampaignPlays::Play(
    const PlayOptions& options, const std::stop_token& stop,
    const std::function<void(std::int64_t)>& played) const {
  const std::uint64_t run = play_files::NewRun();
  play_files::Files files(campaign_->folder, run);
  const playthroughs::LineIndex index = playthroughs::ListModuleLines(*campaign_, files);
  const playthroughs::Tally tally =
      playthroughs::PlayAtRandom(*campaign_, index, run, options, played, stop);
  // A stopped playthrough is not counted, so 97 finished out of 100 gives no result rather than
  // partial counts.
  if (tally.played < options.count) return std::nullopt;
  PlayCounts counts;
  counts.played = tally.played;
  counts.ended = tally.ended;
  counts.stuck = tally.stuck;
  counts.looped = tally.looped;
  counts.stuckSeeds = SeedsOf(tally.stuckSeeds);
  counts.loopedSeeds = SeedsOf(tally.loopedSeeds);
  // Index, tally and counts share the same module numbers, which lets the loop over lines below
  // find its module directly.
  for (std::size_t m = 0; m < index.modules.size(); ++m) {
    PlayCounts::Module& module = counts.modules.emplace_back();
    module.name = index.modules[m].name;
    module.played = tally.modulePlayed[m];
    module.endedByAnswer = tally.endedByAnswer[m];
    counts.numbers_[module_list::Key(module.name)] = m;
  }
  for (std::size_t i = 0; i < index.lines.size(); ++i) {
    const playthroughs::LineIndex::Line& line = index.lines[i];
    // The index holds each module's lines in ascending row order, and appending keeps the order
    // AtRow searches by. The index has the number as UTF-8, so it goes back to cp1251 here.
    counts.modules[static_cast<std::size_t>(line.moduleNumber)].lines.push_back(
        {line.row, cp1251::FromUnicode(QString::fromStdString(line.number)), tally.reached[i],
         tally.endedOn[i]});
  }
  return counts;
}
