/*
 * Builds a graph of the campaign, a node for each module and an edge for each way from one to
 * another, then puts counts on the nodes. Read drives a Builder, which walks the script first and
 * the modules' own jumps second; both ask NodeOf for a node, so a module met again keeps its first
 * place. The Count overloads reset what they write, so either can run again on a graph without its
 * files being read again.
 */
#include "check/CampaignMap.h"

#include <map>
#include <optional>

#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/ScriptLine.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace fs = std::filesystem;

namespace campaign_map {
namespace {

class Builder {
 public:
  explicit Builder(const GameFolder& game)
      : game_(game), listed_(module_list::List(game, settings::Language(game))) {}

  // The box of the module Name reaches, made when it is first met.
  std::size_t NodeOf(const std::string& name) {
    // The key comes from the module reached, not from the name as written, so two spellings that
    // reach one module share a node. A name that reaches none is keyed by itself, and its later
    // mentions find the same missing node.
    const module_list::Module* module = listed_.Reached(name);
    const std::string key = module_list::Key(module != nullptr ? module->name : name);
    if (const auto found = index_.find(key); found != index_.end()) return found->second;
    Node node;
    node.name = module != nullptr ? module->name : name;
    node.missing = module == nullptr;
    if (module != nullptr) Describe(node, *module);
    // The size before push_back is the place the node is about to take, so this must come first.
    // Places are kept, not pointers, because the vector moves its nodes as it grows.
    index_.emplace(key, graph_.nodes.size());
    graph_.nodes.push_back(std::move(node));
    return graph_.nodes.size() - 1;
  }

  void AddScript() {
    if (!files::IsReadable(game_.ScriptPath())) return;
    const std::vector<std::string> script = files::LoadLines(game_.ScriptPath());
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < script.size(); ++i) {
      const script_line::Line read = script_line::Read(script[i]);
      if (read.kind != script_line::Line::kModule && read.kind != script_line::Line::kEncounter) {
        continue;
      }
      const std::size_t node = NodeOf(read.module);
      // The module line an encounter series resumes at plays its module once, after the series.
      if (previous && *previous != node) {
        const bool encounter = read.kind == script_line::Line::kEncounter;
        graph_.edges.push_back({graph_.nodes[*previous].name, graph_.nodes[node].name,
                                encounter ? Edge::kEncounter : Edge::kScript,
                                static_cast<std::int32_t>(i) + 1, -1, encounter ? read.event : ""});
      }
      previous = node;
    }
  }

  // Every listed module gets its node before any jump is followed, so a missing module that only a
  // jump names comes after them.
  void AddModulesAndJumps() {
    for (const module_list::Module& module : listed_.modules) NodeOf(module.name);
    for (const module_list::Module& module : listed_.modules) {
      ModuleTable table;
      module_file::ReadLines(profile::ProfileReader::FromFile(module.file),
                             module_file::kPlayerLines, table);
      const lines::Walk walk = lines::WalkModule(table);
      // Only pages the walk reached are read: a jump on a line no way leads to draws no edge.
      for (const std::int32_t row : walk.reached) {
        for (const lines::Answer& answer : walk.pages.at(row)) {
          if (answer.blank || answer.jump.kind != lines::Jump::kModule) continue;
          const std::string to = graph_.nodes[NodeOf(answer.jump.module)].name;
          const std::string& line = table.Cell(ModuleTable::kLine, answer.row);
          // A Line cell of digits is the number shown; otherwise the row counts from 1. At row 4,
          // "12" gives 12 and "x" gives 5.
          const std::int32_t number = IsAllDigits(line) ? TextToInt(line) : answer.row + 1;
          graph_.edges.push_back({module.name, to, Edge::kJump, number, answer.row,
                                  std::string("строка "_cp) + IntToText(number)});
        }
      }
    }
  }

  // Moves the graph out while index_ still holds its places, so this has to be the last call on
  // the builder.
  Graph Take() { return std::move(graph_); }

 private:
  void Describe(Node& node, const module_list::Module& module) const {
    // Count looks findings up by exactly this string, so it has to be spelled as the findings
    // spell a file.
    node.file = paths::Display(module.file.lexically_relative(game_.Root()).generic_string());
    node.lines = static_cast<std::int32_t>(module_file::ReadPlayerModule(module.file).rows.size());
  }

  const GameFolder& game_;
  const module_list::Modules listed_;
  std::map<std::string, std::size_t> index_;  // by module_list::Key
  Graph graph_;
};

}  // namespace

const char* KindName(Edge::Kind kind) {
  switch (kind) {
    case Edge::kJump:
      return "jump";
    case Edge::kEncounter:
      return "encounter";
    case Edge::kScript:
      break;
  }
  return "script";
}

std::string FilesStamp(const GameFolder& game) {
  std::string stamp;
  // A file that is not there adds its name with two zeros, so the stamp changes when it appears.
  const auto add = [&](const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    const auto changed = fs::last_write_time(file, error);
    stamp += file.string() + '|' + std::to_string(error ? 0 : size) + '|' +
             std::to_string(error ? 0 : changed.time_since_epoch().count()) + '\n';
  };
  add(game.ScriptPath());
  for (const module_list::Module& module :
       module_list::List(game, settings::Language(game)).modules) {
    add(module.file);
  }
  return stamp;
}

Graph Read(const GameFolder& game) {
  Builder builder(game);
  builder.AddScript();
  builder.AddModulesAndJumps();
  return builder.Take();
}

void Count(Graph& graph, const std::vector<check::Finding>& findings) {
  // The pointers stay good because no node is added here. A missing module has no file and so
  // takes no findings.
  std::map<std::string, Node*> byFile;
  for (Node& node : graph.nodes) {
    node.errors = node.warnings = 0;
    node.unused = false;
    if (!node.file.empty()) byFile[node.file] = &node;
  }
  for (const check::Finding& finding : findings) {
    const auto found = byFile.find(finding.file);
    if (found == byFile.end()) continue;
    Node& node = *found->second;
    node.errors += finding.severity == check::Severity::kError ? 1 : 0;
    node.warnings += finding.severity == check::Severity::kWarning ? 1 : 0;
    node.unused = node.unused || finding.code == "module-unused";
  }
}

Graph Build(const GameFolder& game, const std::vector<check::Finding>& findings) {
  Graph graph = Read(game);
  Count(graph, findings);
  return graph;
}

void Count(Graph& graph, const PlayCounts& counts) {
  graph.played = counts.played;
  for (Node& node : graph.nodes) {
    const PlayCounts::Module* module = counts.Of(node.name);
    // A module absent from the counts gets 0, which differs from the -1 of a graph never counted.
    node.played = module != nullptr ? module->played : 0;
    node.ended = 0;
    if (module == nullptr) continue;
    node.ended = module->endedByAnswer;
    for (const PlayCounts::Line& line : module->lines) node.ended += line.ended;
  }
}

}  // namespace campaign_map
