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
  std::map<std::pair<std::string, std::int32_t>, LineIndex::Line> sorted;
  for (const module_list::Module& module :
       module_list::List(campaign.folder, campaign.language).modules) {
    for (const auto& [row, cells] : files.Module(module.file).rows) {
      sorted[{module_list::Key(module.name), row}] = {Utf8(module.name),
                                                      Utf8(cells[ModuleTable::kLine])};
    }
  }
  LineIndex index;
  for (auto& [key, line] : sorted) {
    std::vector<std::int32_t>& rows = index.rows[key.first];
    if (rows.empty()) rows.assign(module_file::kPlayerLines, -1);
    rows[static_cast<std::size_t>(key.second)] = static_cast<std::int32_t>(index.lines.size());
    index.lines.push_back(std::move(line));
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
  playthroughs::Tally tally(index.lines.size());
  if (options.everyAnswer) {
    playthroughs::PlayEveryAnswer(campaign, index, files, options, tally);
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
  return tally.stuck > 0 || tally.looped > 0 ? 1 : 0;
}
