#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "check/Playthroughs.h"

class ModuleTable;

// The story map as data: the boxes and arrows a module's lines make, read by the game's own rules
// (engine/LineRules.h), apart from any drawing so that the map's tests need no window.
namespace story_map {

// A finding of the checker placed on a row of the open module.
struct RowFinding {
  std::int32_t row = -1;  // -1 for the campaign's findings, which belong to no row
  check::Severity severity = check::Severity::kNote;
  std::string text;  // cp1251
  std::string code;  // the checker's name of the kind of finding
};

struct Node {
  enum Kind { kLine, kModule, kEnd };
  // An ending is a page where the campaign ends; it is drawn as the end an answer "-1" leads to.
  enum State { kOk, kUnreachable, kBroken, kEnding };
  std::string id;  // the line's number, the module's name or "end"; unique in the map
  Kind kind = kLine;
  State state = kOk;
  std::int32_t row = -1;  // for kLine
  bool reached = true;    // a player can come here from the first line; the state may say more
  std::string caption;    // cp1251: the number and the first words of the text
  std::string tip;        // cp1251: why a broken box is broken, one reason a line
  // After a run of playthroughs: how many of them showed the box (-1 when none was counted), and
  // how many ended there.
  std::int64_t shown = -1;
  std::int64_t ended = 0;

  bool operator==(const Node&) const = default;
};

struct Edge {
  std::string from;   // a node's id
  std::string to;     // a node's id
  std::string label;  // cp1251: the answer's first words

  bool operator==(const Edge&) const = default;
};

struct Graph {
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  // The playthroughs the boxes were counted by; 0 when none were.
  std::int64_t played = 0;

  const Node* Find(const std::string& id) const;
};

const char* KindName(Node::Kind kind);
const char* StateName(Node::State state);

// The first few words of a text, its bars as spaces, cut short with an ellipsis.
std::string FirstWords(const std::string& text, std::size_t limit);

// Every row that is not a hero answer is a box, and so is any row an answer leads to; the answers
// are arrows, as the game's walk of a module reads them (lines::WalkModule). Boxes no path from
// the first row reaches are unreachable; a line without a way on, an answer to a line the module
// lacks, and a row an error or a warning stands on are broken. The checker's own finding of an
// unreachable line adds nothing: the walk is the same. A page without answers is an ending in the
// module the script plays last (LastModule), as the checks read it, and a dead end elsewhere.
// In a module nothing plays (Unplayed) a page without answers is neither, as the checks, which
// say nothing of a module without a player, read it.
// With Counts of a run of playthroughs, each box of Module (the open module's name, cp1251) has
// its count: a line the playthroughs that showed it, another module's box those that played it,
// an ending those that ended there.
Graph Build(const ModuleTable& table, const std::vector<RowFinding>& findings, bool lastModule,
            bool unplayed = false, const PlayCounts* counts = nullptr,
            const std::string& module = {});

}  // namespace story_map
