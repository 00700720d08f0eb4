#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "check/Playthroughs.h"
#include "platform/GameFolder.h"

// The campaign as a map of its modules: a box for each module with its findings, and an arrow
// for each way one leads into another. The editor draws it, and skaz-check writes it.
namespace campaign_map {

struct Node {
  std::string name;        // cp1251: the module's name as the script or a jump names it
  std::string file;        // as the findings name it; empty for a module without a file
  std::int32_t lines = 0;  // the lines present
  int errors = 0;
  int warnings = 0;
  bool missing = false;  // named by the script or a jump, but without a file
  bool unused = false;   // a file that neither the script nor a jump plays
  // After a run of playthroughs: how many of them played the module (-1 when none was counted),
  // and how many ended in it.
  std::int64_t played = -1;
  std::int64_t ended = 0;
};

struct Edge {
  enum Kind { kScript, kJump, kEncounter };
  std::string from;  // a node's name
  std::string to;
  Kind kind = kScript;
  // The script's line for the script's order and an encounter series; the jumping line's number
  // in its module for a jump.
  std::int32_t line = 0;
  std::int32_t row = -1;  // the jumping line's row in its module
  std::string label;      // cp1251: the event of an encounter series, or "line N" of a jump
};

struct Graph {
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  // The playthroughs the boxes were counted by; 0 when none were.
  std::int64_t played = 0;
};

const char* KindName(Edge::Kind kind);

// The map of the campaign in Game: the modules in the order the script plays them, then those
// only jumps reach, then the unused; Findings are the campaign's, which give each box its counts.
Graph Build(const GameFolder& game, const std::vector<check::Finding>& findings);
// Build in two steps: the modules and the ways between them, read from the files, and the
// counts of Findings on them, which change far more often than the files.
Graph Read(const GameFolder& game);
void Count(Graph& graph, const std::vector<check::Finding>& findings);

// The files Read reads as they stand now, their names, sizes and times of change, without reading
// them: a map read is read again only when its files' stamp is another.
std::string FilesStamp(const GameFolder& game);

// The counts of a run of playthroughs on the boxes: the playthroughs that played each module and
// those that ended in it.
void Count(Graph& graph, const PlayCounts& counts);

}  // namespace campaign_map
