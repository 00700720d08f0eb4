#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/CampaignChecker.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/ScriptLine.h"
#include "platform/Cp1251.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;

// The ways of answers through the pages of the whole campaign, and the loops among them that pass
// a reward.
namespace reward_loops {

// A page of the campaign: its module's index and its row, as one number.
constexpr auto kRows = static_cast<std::size_t>(module_file::kPlayerLines);

std::size_t PageOf(std::size_t module, std::int32_t row) {
  return module * kRows + static_cast<std::size_t>(row);
}

// A module's row, or the row of its answer, with the module's index.
using Place = std::pair<std::size_t, std::int32_t>;

Place PlaceOf(std::size_t page) {
  return {page / kRows, static_cast<std::int32_t>(page % kRows)};
}

struct ModuleWays {
  const lines::Walk& walk;
  const std::map<std::int32_t, std::size_t>& jumpsTo;  // by answer row, the module jumped to
};

struct Step {
  std::int32_t answer;  // in the module of the page the step leaves
  std::size_t page;     // shown after the answer; the same page for an answer that stays
  bool stays;
};

// By page, the steps its answers take to a page the player reaches.
using Steps = std::vector<std::vector<Step>>;

Steps StepsOf(const std::vector<ModuleWays>& campaign) {
  Steps steps(campaign.size() * kRows);
  for (std::size_t m = 0; m < campaign.size(); ++m) {
    const ModuleWays& module = campaign[m];
    for (const std::int32_t row : module.walk.reached) {
      std::vector<Step>& leaving = steps[PageOf(m, row)];
      for (const lines::Answer& answer : module.walk.pages.at(row)) {
        if (answer.blank) continue;
        const lines::Jump& jump = answer.jump;
        const auto into = module.jumpsTo.find(answer.row);
        if (jump.kind == lines::Jump::kStay) {
          leaving.push_back({answer.row, PageOf(m, row), true});
        } else if (jump.kind == lines::Jump::kLine && module.walk.reached.contains(jump.line - 1)) {
          leaving.push_back({answer.row, PageOf(m, jump.line - 1), false});
        } else if (into != module.jumpsTo.end() &&
                   campaign[into->second].walk.reached.contains(0)) {
          leaving.push_back({answer.row, PageOf(into->second, 0), false});
        }
      }
    }
  }
  return steps;
}

// The pages and answers of a shortest way from page From to page To, To last; empty when there
// is none.
std::vector<Place> ShortestWay(const Steps& steps, std::size_t from, std::size_t to) {
  std::vector<std::pair<std::size_t, std::int32_t>> cameBy(steps.size(), {0, -1});
  std::vector<std::size_t> queue{from};
  std::vector<bool> seen(steps.size(), false);
  seen[from] = true;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    for (const Step& step : steps[queue[next]]) {
      if (seen[step.page]) continue;
      seen[step.page] = true;
      cameBy[step.page] = {queue[next], step.answer};
      queue.push_back(step.page);
    }
  }
  std::vector<Place> places;
  if (!seen[to]) return places;
  for (std::size_t at = to; at != from; at = cameBy[at].first) {
    places.insert(places.begin(), PlaceOf(at));
    places.insert(places.begin(), {cameBy[at].first / kRows, cameBy[at].second});
  }
  return places;
}

// A reward and the places of a loop that passes it, read from the reward on.
struct Loop {
  Place reward;
  std::vector<Place> places;
};

// Every loop through an answer that pays or a page that pays when shown again, in the order of
// the pages and their answers; a reward may come more than once.
std::vector<Loop> Find(const Steps& steps, const std::function<bool(const Place&)>& pays) {
  std::vector<Loop> loops;
  for (std::size_t at = 0; at < steps.size(); ++at) {
    for (const Step& step : steps[at]) {
      const Place answer{at / kRows, step.answer};
      const Place page = PlaceOf(step.page);
      const bool answerPays = pays(answer);
      const bool pagePays = !step.stays && pays(page);
      if (!answerPays && !pagePays) continue;
      // The way back from the page the answer leads to, to the page the answer is on.
      const std::vector<Place> back =
          step.page == at ? std::vector<Place>{} : ShortestWay(steps, step.page, at);
      if (step.page != at && back.empty()) continue;
      if (answerPays) {
        Loop loop{answer, {answer, page}};
        loop.places.insert(loop.places.end(), back.begin(), back.end());
        loops.push_back(std::move(loop));
      }
      if (pagePays) {
        Loop loop{page, {page}};
        loop.places.insert(loop.places.end(), back.begin(), back.end());
        loop.places.push_back(answer);
        loops.push_back(std::move(loop));
      }
    }
  }
  return loops;
}

}  // namespace reward_loops

}  // namespace

namespace check {

void Checker::FindWays(std::vector<CampaignModule>& campaign, const ModuleIndex& indexOf) const {
  if (!script_) {
    for (CampaignModule& module : campaign) module.played = true;
    return;
  }
  std::vector<std::size_t> queue;
  const auto reach = [&](std::size_t target, Way way) {
    campaign[target].ways.push_back(std::move(way));
    if (!campaign[target].played) {
      campaign[target].played = true;
      queue.push_back(target);
    }
  };
  for (std::size_t i = 0; i < script_->size(); ++i) {
    const script_line::Line read = script_line::Read((*script_)[i]);
    if (read.kind != script_line::Line::kModule && read.kind != script_line::Line::kEncounter) {
      continue;
    }
    const std::size_t target = indexOf(read.module);
    if (target != kNone) reach(target, {scriptFile_, static_cast<std::int32_t>(i) + 1, kNone});
  }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::size_t from = queue[next];
    const CampaignModule& module = campaign[from];
    for (const std::int32_t row : module.walk.reached) {
      for (const lines::Answer& answer : module.walk.pages.at(row)) {
        const auto jump = module.jumpsTo.find(answer.row);
        if (jump == module.jumpsTo.end()) continue;
        reach(jump->second, {module.read->file, module.read->LineOf(answer.row), from});
      }
    }
  }
}

// A jump into a module the script plays too, or jumps into one module from two that the script
// plays: when the module jumped to ends, the script goes on after the line of the module that
// jumped, and plays the module again.
void Checker::CheckWays(const std::vector<CampaignModule>& campaign) {
  const auto fromScript = [](const Way& way) { return way.from == kNone; };
  for (const CampaignModule& module : campaign) {
    const auto script = std::find_if(module.ways.begin(), module.ways.end(), fromScript);
    for (const Way& jump : module.ways) {
      if (fromScript(jump) || !Reports(jump.file)) continue;
      if (script != module.ways.end()) {
        Add(jump.file, jump.line, Severity::kWarning, "module-twice",
            Say("модуль %1 играется дважды: строкой %2 сценария и этим переходом; если второй "
                "раз не задуман, уберите переход или строку сценария"_cp,
                "the module %1 is played twice: by line %2 of the script and by this jump; "
                "unless that is meant, remove the jump or the script line",
                {Quoted(module.listed.name), IntToText(script->line)}));
        continue;
      }
      const auto other = std::find_if(module.ways.begin(), module.ways.end(), [&](const Way& way) {
        const std::vector<Way>& theirs = campaign[way.from == kNone ? 0 : way.from].ways;
        return way.from != kNone && way.from != jump.from &&
               std::any_of(theirs.begin(), theirs.end(), fromScript);
      });
      const std::vector<Way>& own = campaign[jump.from].ways;
      if (other == module.ways.end() || std::none_of(own.begin(), own.end(), fromScript)) continue;
      Add(jump.file, jump.line, Severity::kWarning, "module-twice",
          Say("модуль %1 играется дважды: в него ведут переходы из двух модулей сценария, этот и "
              "%2 в строке %3; если так не задумано, оставьте один переход"_cp,
              "the module %1 is played twice: jumps from two modules of the script lead to it, "
              "this one and %2 at line %3; unless that is meant, keep one jump",
              {Quoted(module.listed.name), other->file, IntToText(other->line)}));
    }
  }
}

void Checker::CheckOutside(const module_list::Modules& listed) {
  for (const fs::path& file : listed.outsideLanguage) {
    Add(Relative(file), 0, Severity::kWarning, "module-outside",
        Say("модуль лежит вне папки modules/%1/: игра его не читает; перенесите его туда"_cp,
            "the module lies outside modules/%1/: the game never reads it; move it there",
            {language_}));
  }
}

void Checker::CheckRewardLoops(const std::vector<CampaignModule>& campaign) {
  std::vector<reward_loops::ModuleWays> ways;
  for (const CampaignModule& module : campaign) ways.push_back({module.walk, module.jumpsTo});
  const auto pays = [&](const reward_loops::Place& place) {
    return lines::ResultOf(campaign[place.first].read->Cell(ModuleTable::kRes, place.second))
        .MayPay();
  };
  std::set<reward_loops::Place> reported;
  for (const reward_loops::Loop& loop : reward_loops::Find(reward_loops::StepsOf(ways), pays)) {
    const ModuleRead& module = *campaign[loop.reward.first].read;
    if (!Reports(module.file) || !reported.insert(loop.reward).second) continue;
    std::string named;
    for (const auto& [m, row] : loop.places) {
      named += named.empty() ? "" : ", ";
      if (m != loop.reward.first) named += campaign[m].listed.name + " ";
      named += IntToText(row + 1);
    }
    Add(module.file, module.LineOf(loop.reward.second), Severity::kWarning, "reward-loop",
        Say("награда в цикле: её можно получать снова и снова (строки %1); выведите цикл мимо "
            "неё или дайте её один раз"_cp,
            "a reward in a loop: it can be had again and again (lines %1); lead the loop past "
            "it or give it once",
            {named}));
  }
}

}  // namespace check
