#include "editor/StoryMapModel.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/LineRules.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"

namespace story_map {
namespace {

constexpr std::size_t kCaptionLimit = 28;
constexpr std::size_t kLabelLimit = 20;

// An author who numbers a line differently from its row still finds it by its own number.
std::string LineId(const ModuleTable& table, std::int32_t row) {
  // Row 4 with "12" in its line cell gets the id "12"; with an empty cell or "12a" there it gets
  // "5", its place counted from one.
  const std::string& line = table.Cell(ModuleTable::kLine, row);
  if (!line.empty() &&
      std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return line;
  }
  return std::to_string(row + 1);
}

void AddReason(Node& node, const std::string& reason) {
  node.state = Node::kBroken;
  if (!node.tip.empty()) node.tip += '\n';
  node.tip += reason;
}

// The counts of a run of playthroughs on the boxes of a module they played from its file.
void Count(Graph& graph, const PlayCounts& counts, const std::string& module, bool lastModule) {
  const PlayCounts::Module* played = counts.Of(module);
  if (played == nullptr) return;
  graph.played = counts.played;
  for (Node& node : graph.nodes) {
    switch (node.kind) {
      case Node::kLine:
        if (const PlayCounts::Line* line = played->AtRow(node.row)) {
          node.shown = line->shown;
          node.ended = line->ended;
        } else {
          node.shown = 0;
        }
        break;
      case Node::kModule: {
        const PlayCounts::Module* other = counts.Of(node.id);
        node.shown = other != nullptr ? other->played : 0;
        break;
      }
      case Node::kEnd:
        // Before the last module an ending answer leads on, and no playthrough ends there.
        if (lastModule) node.shown = node.ended = played->endedByAnswer;
        break;
    }
  }
}

}  // namespace

// The pointer leads into the nodes vector, so it holds only until a node is added; an unknown id
// gives null.
const Node* Graph::Find(const std::string& id) const {
  const auto found =
      std::find_if(nodes.begin(), nodes.end(), [&](const Node& node) { return node.id == id; });
  return found == nodes.end() ? nullptr : &*found;
}

const char* KindName(Node::Kind kind) {
  switch (kind) {
    case Node::kModule:
      return "module";
    case Node::kEnd:
      return "end";
    case Node::kLine:
      break;
  }
  return "line";
}

const char* StateName(Node::State state) {
  switch (state) {
    case Node::kUnreachable:
      return "unreachable";
    case Node::kBroken:
      return "broken";
    case Node::kEnding:
      return "ending";
    case Node::kOk:
      break;
  }
  return "ok";
}

// Limit counts bytes, one a letter in cp1251, and leaves out the ellipsis, so the result can be
// three longer. With a limit of 20, "The old gate is closed tonight" is cut at the blank at 15 and
// becomes "The old gate is...". If the last blank lies before half the limit, the cut falls inside
// a word instead.
std::string FirstWords(const std::string& text, std::size_t limit) {
  std::string flat = text;
  std::replace(flat.begin(), flat.end(), '|', ' ');
  if (flat.size() <= limit) return flat;
  std::size_t cut = flat.rfind(' ', limit);
  if (cut == std::string::npos || cut < limit / 2) cut = limit;
  flat.resize(cut);
  // "сыро...." reads as a typing slip; the ellipsis replaces the stop that ends the words.
  while (!flat.empty() && (flat.back() == ' ' || flat.back() == '.' || flat.back() == ',')) {
    flat.pop_back();
  }
  return flat + "...";
}

namespace {

// The map of a module's table, drawn in steps: a box for each page, the arrows of its answers and
// the boxes of the modules and the end they lead to, the findings on their boxes, and last what
// the player reaches.
class GraphBuilder {
 public:
  explicit GraphBuilder(const ModuleTable& table)
      : table_(table), walk_(lines::WalkModule(table)) {}

  void AddPages() {
    for (const auto& [row, page] : walk_.pages) {
      nodeOfRow_[row] = graph_.nodes.size();
      Node node;
      node.id = LineId(table_, row);
      node.row = row;
      node.caption =
          node.id + ": " + FirstWords(table_.Cell(ModuleTable::kText, row), kCaptionLimit);
      graph_.nodes.push_back(std::move(node));
    }
  }

  void AddAnswers(bool lastModule, bool unplayed) {
    for (const auto& [row, page] : walk_.pages) {
      for (const lines::Answer& answer : page) {
        if (!answer.blank) AddAnswer(row, answer);
      }
      MarkWayOn(graph_.nodes[nodeOfRow_[row]], page, lastModule, unplayed);
    }
  }

  // A finding on an answer belongs to the page that shows it, and to the module it leads to.
  void AddFindings(const std::vector<RowFinding>& findings) {
    std::map<std::int32_t, std::pair<std::int32_t, std::string>> pageOfAnswer;
    for (const auto& [row, page] : walk_.pages) {
      for (const lines::Answer& answer : page) {
        const bool toModule = answer.jump.kind == lines::Jump::kModule;
        pageOfAnswer.try_emplace(answer.row, row, toModule ? answer.jump.module : std::string());
      }
    }
    for (const RowFinding& finding : findings) {
      if (finding.severity == check::Severity::kNote || finding.code == "unreachable") continue;
      if (const auto found = nodeOfRow_.find(finding.row); found != nodeOfRow_.end()) {
        AddReason(graph_.nodes[found->second], finding.text);
        continue;
      }
      const auto answer = pageOfAnswer.find(finding.row);
      if (answer == pageOfAnswer.end()) continue;
      AddReason(graph_.nodes[nodeOfRow_[answer->second.first]], finding.text);
      if (const auto module = others_.find(answer->second.second); module != others_.end()) {
        AddReason(graph_.nodes[module->second], finding.text);
      }
    }
  }

  // The lines reached are the walk's; the boxes of modules and of the end are reached when an
  // arrow from a reached line leads there.
  Graph Reached() {
    std::set<std::string> reached;
    for (const std::int32_t row : walk_.reached) reached.insert(graph_.nodes[nodeOfRow_[row]].id);
    for (const Edge& edge : graph_.edges) {
      const Node* to = graph_.Find(edge.to);
      if (to->kind != Node::kLine && reached.contains(edge.from)) reached.insert(edge.to);
    }
    for (Node& node : graph_.nodes) {
      node.reached = reached.contains(node.id);
      if ((node.state == Node::kOk || node.state == Node::kEnding) && !node.reached) {
        node.state = Node::kUnreachable;
      }
    }
    return std::move(graph_);
  }

 private:
  void AddAnswer(std::int32_t row, const lines::Answer& answer) {
    const std::string label = FirstWords(table_.Cell(ModuleTable::kText, answer.row), kLabelLimit);
    const std::string from = graph_.nodes[nodeOfRow_[row]].id;
    switch (answer.jump.kind) {
      case lines::Jump::kLine: {
        const auto found = nodeOfRow_.find(answer.jump.line - 1);
        if (found == nodeOfRow_.end()) {
          AddReason(graph_.nodes[nodeOfRow_[row]], std::string("Ответ ведёт на строку "_cp) +
                                                       std::to_string(answer.jump.line) +
                                                       std::string(", которой в модуле нет."_cp));
          return;
        }
        graph_.edges.push_back({from, graph_.nodes[found->second].id, label});
        break;
      }
      case lines::Jump::kModule:
        AddOther(Node::kModule, answer.jump.module, std::string("Модуль "_cp) + answer.jump.module);
        graph_.edges.push_back({from, answer.jump.module, label});
        break;
      case lines::Jump::kEnd:
        AddOther(Node::kEnd, "end", std::string("Конец"_cp));
        graph_.edges.push_back({from, "end", label});
        break;
      case lines::Jump::kStay:
        break;
    }
  }

  // The box of a module or of the end, made the first time an answer leads there.
  void AddOther(Node::Kind kind, const std::string& id, const std::string& caption) {
    if (others_.contains(id)) return;
    others_[id] = graph_.nodes.size();
    Node node;
    node.id = id;
    node.kind = kind;
    node.caption = caption;
    graph_.nodes.push_back(std::move(node));
  }

  static void MarkWayOn(Node& node, const std::vector<lines::Answer>& page, bool lastModule,
                        bool unplayed) {
    switch (lines::WayOnFrom(page, lastModule)) {
      case lines::WayOn::kStuck:
        if (unplayed) break;
        AddReason(node, std::string("Тупик: ни один ответ не ведёт дальше."_cp));
        break;
      case lines::WayOn::kEnding:
        node.state = Node::kEnding;
        node.caption += std::string(" — Конец"_cp);
        node.tip = std::string("Конец: здесь кампания заканчивается."_cp);
        break;
      case lines::WayOn::kLeads:
        break;
    }
  }

  const ModuleTable& table_;
  const lines::Walk walk_;
  Graph graph_;
  std::map<std::int32_t, std::size_t> nodeOfRow_;
  // The boxes of the modules and of the end, by their ids.
  std::map<std::string, std::size_t> others_;
};

}  // namespace

Graph Build(const ModuleTable& table, const std::vector<RowFinding>& findings, bool lastModule,
            bool unplayed, const PlayCounts* counts, const std::string& module) {
  GraphBuilder builder(table);
  builder.AddPages();
  builder.AddAnswers(lastModule, unplayed);
  builder.AddFindings(findings);
  Graph graph = builder.Reached();
  if (counts != nullptr) Count(graph, *counts, module, lastModule);
  return graph;
}

}  // namespace story_map
