#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/Checker.h"
#include "check/Findings.h"
#include "check/Layout.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/ScriptLine.h"
#include "platform/Cp1251.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace spelling {
class Dictionary;
}

// The checks of a campaign, shared by the files that hold them by subject: the script and its
// encounters (CheckScript.cpp), the modules (CheckModules.cpp), the texts measured in their frames
// (CheckLayout.cpp), and the files themselves, their encoding, pictures and links
// (CheckFiles.cpp). One object checks one game folder once.
namespace check {

// "%1", "%2"... of Pattern replaced by the arguments.
inline std::string Format(std::string_view pattern,
                          std::initializer_list<std::string_view> arguments) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < arguments.size()) out += *(arguments.begin() + index);
      ++i;
      continue;
    }
    out.push_back(pattern[i]);
  }
  return out;
}

inline std::vector<std::string> Components(std::string_view relative) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : relative) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// A number as an author means it: an optional sign and decimal digits, nothing else.
inline bool IsNumber(std::string_view text) {
  const std::string s = Trim(text);
  const std::string_view digits =
      !s.empty() && (s[0] == '-' || s[0] == '+') ? std::string_view(s).substr(1) : s;
  return !digits.empty() && IsAllDigits(digits);
}

// A byte no text of the code page holds: a control other than tab and line ends, or 0x98.
inline bool IsNotText(unsigned char byte) {
  return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x98 ||
         byte == 0x7F;
}

inline std::string NoBlanksLowered(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 32) out.push_back(cp1251::ToLower(c));
  }
  return out;
}

// A section that holds any of a line's keys but Line, which says whether the line is there.
inline bool HasLineKeys(const profile::ProfileReader& module, const std::string& section) {
  for (int column = ModuleTable::kLine + 1; column < ModuleTable::kColumns; ++column) {
    if (!module.ReadString(section, module_file::LineKey(column), "").empty()) return true;
  }
  return false;
}

// The first "{" that no "}" after it closes, as the game drops it with everything after it.
inline bool HasOpenBrace(std::string_view text) {
  const std::size_t close = text.rfind('}');
  const std::size_t open = text.find('{', close == std::string_view::npos ? 0 : close + 1);
  return open != std::string_view::npos;
}

// A long word as a finding names it: its first letters.
inline std::string WordBeginning(const std::string& word) {
  constexpr std::size_t kShown = 20;
  return word.size() <= kShown ? word : word.substr(0, kShown) + "...";
}

class Checker {
 public:
  explicit Checker(GameFolder game) : game_(std::move(game)), folder_(game_.Root()) {}

  std::vector<Finding> Run(const OpenModule* open);

  // The open module alone, in the campaign whose script it may end.
  std::vector<Finding> RunModule(const OpenModule& open);

  // The spelling of every module's texts alone.
  std::vector<Finding> RunSpelling();

 private:
  void Begin();

  std::filesystem::path OpenPath(const OpenModule& open) const;

  struct Found {
    std::filesystem::path path;
    bool exists = false;
    bool byCase = false;  // found only through the letter-case fallback
  };

  // A data file's name resolved as the game resolves it (which is what decides whether it exists),
  // telling whether the name as written, "." and ".." taken as the game takes them, would have
  // been found without the letter-case fallback.
  Found Find(std::string_view relative) const;

  std::string Relative(const std::filesystem::path& path) const;

  std::string Say(std::string_view russian, std::string_view english,
                  std::initializer_list<std::string_view> arguments = {}) const;

  std::string Quoted(std::string_view text) const;

  void Add(std::string file, std::int32_t line, Severity severity, std::string code,
           std::string text);

  // Where a name is written in one letter case and the file has another, a system that tells
  // letter cases apart finds it only through the game's fallback.
  void NoteCase(const Found& found, std::string_view relative, const std::string& file,
                std::int32_t line);

  // How the game reads a text file, which decides what a byte 00 does to it.
  enum class Reading {
    kLines,    // as a list of lines, which ends at a byte 00
    kProfile,  // as a profile, whose values keep it
  };

  // What the game does with a byte that is no text: a list of lines ends at a byte 00, a label
  // shows nothing for it and a box for any other.
  std::string NotTextSaying(unsigned char code, const std::string& hex, Reading reading) const;

  // Each text file once: bytes outside the code page, or a file written in UTF-8.
  void CheckEncoding(const std::filesystem::path& path, Reading reading = Reading::kLines);

  void CheckEncoding(const std::filesystem::path& path, const std::string& bytes, bool suspicious,
                     Reading reading);

  std::string ModuleRelative(const std::string& name) const;

  // A module named at File:Line; false when it has no file.
  bool CheckModuleName(const std::string& name, const std::string& file, std::int32_t line,
                       Severity severity, const std::string& code, const std::string& text);

  // The page file's text at its longest: the longest phrase of each of its pools, each followed by
  // a blank, as the page puts them together.
  std::string CheckPageFile(const std::string& event, const std::string& file, std::int32_t line,
                            Severity severity);

  // The phrases of the pool, one a line.
  std::vector<std::string> CheckPool(const std::string& pool, const std::string& file,
                                     std::int32_t line);

  void CheckScript();

  std::string MissingModuleText(const std::string& name) const;

  // Read by the game's own reading of a script line, so that a line short of a bar means what it
  // means there.
  void CheckEncounterLine(const std::vector<std::string>& lines, const script_line::Line& line,
                          std::int32_t number, const std::string& file);

  // The pages and pools every encounter may use, whatever its event, and each encounter's page at
  // its longest, with and without a find.
  void CheckFinds(const std::string& script);

  void AddWordCut(const std::string& file, std::int32_t line, const Layout::Cut& cut);

  void AddAnswerCut(const std::string& file, std::int32_t line, int pixels);

  // One pass over a file's bytes: the line of each section header "[NAME]" by lowered name (the
  // profile reader gives no line numbers), and whether any byte needs the closer look of the
  // encoding check, which most files of a campaign never do.
  struct Scan {
    std::map<std::string, std::int32_t> headers;
    bool suspicious = false;
  };
  static Scan ScanBytes(std::string_view bytes, bool headers);

  // Every module of the campaign read, the ways it is played found, and each checked; with
  // Only, the findings of that module alone, the others read for what its checks depend on.
  void CheckModules(const OpenModule* open, bool only = false);

  // A module as its checks read it: its file as the findings name it, its name, the file's line
  // of each section header, and its lines as the game reads them.
  struct ModuleRead {
    ModuleRead(std::string fileName, std::string moduleName,
               std::map<std::string, std::int32_t> sectionLines, const std::string& bytes);
    ModuleRead(const ModuleRead&) = delete;
    ModuleRead& operator=(const ModuleRead&) = delete;

    std::int32_t HeaderLine(const std::string& section) const;
    std::int32_t LineOf(std::int32_t row) const;
    const std::string& Cell(int column, std::int32_t row) const;
    bool IsHero(std::int32_t row) const;

    std::string file;
    std::string name;
    std::map<std::string, std::int32_t> headers;  // by lowered name
    profile::ProfileReader reader;
    ModuleTable table;
    std::array<bool, module_file::kPlayerLines + 1> present{};  // by line number
    // The cells looked up once: the checks read each of them many times.
    std::vector<std::array<const std::string*, ModuleTable::kColumns>> cells;
  };

  // No module: a name that reaches none, or the script as the source of a way.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A way the campaign plays a module: a line of the script, or an answer's "*" jump from a
  // module it plays.
  struct Way {
    std::string file;
    std::int32_t line = 0;
    std::size_t from = kNone;  // the index of the module whose answer jumps; kNone for the script
  };

  // A module of the campaign as the checks take it: its lines, its pages from line 1, and the
  // ways the campaign plays it, none for a module no player reaches.
  struct CampaignModule {
    module_list::Module listed;
    std::unique_ptr<ModuleRead> read;  // none for a module that cannot be read as the code page
    lines::Walk walk;
    std::map<std::int32_t, std::size_t> jumpsTo;  // by answer row, the module a "*" jump plays
    std::vector<Way> ways;
    bool played = false;  // by a way, or by every module when there is no script to tell
  };

  // The module's bytes as the game reads them, with what their encoding does to it; none when
  // nothing of it can be read.
  std::unique_ptr<ModuleRead> ReadModule(const std::filesystem::path& path, const std::string& name,
                                         const std::string& written);

  // Its jobs, each a function of its own: the portrait, the sections the table does not hold,
  // each line, the pages a player reaches, and the texts measured.
  void CheckModule(const CampaignModule& module, const Layout& layout);

  // The index of the module a script line or a jump of Name plays, or kNone.
  using ModuleIndex = std::function<std::size_t(std::string_view name)>;

  // The ways the script and the jumps of the modules it plays reach each module.
  void FindWays(std::vector<CampaignModule>& campaign, const ModuleIndex& indexOf) const;

  // A module played twice over where the author may not expect it, and one nothing plays.
  void CheckWays(const std::vector<CampaignModule>& campaign);

  // Modules saved where the game never reads them.
  void CheckOutside(const module_list::Modules& listed);

  void CheckPortrait(const ModuleRead& module);
  void CheckSections(const ModuleRead& module);
  void CheckSpelling(const ModuleRead& module, const spelling::Dictionary& dictionary,
                     std::vector<Finding>& notes) const;
  void CheckEachLine(const ModuleRead& module);
  void CheckReachability(const ModuleRead& module, const lines::Walk& walk);

  // A reward on a way of answers that comes back to where it started can be had as often as the
  // player goes round: an answer that pays, or a page that pays each time it is shown again. The
  // way may lead through other modules, by their "*" jumps.
  void CheckRewardLoops(const std::vector<CampaignModule>& campaign);

  // Whether the findings of the file are wanted.
  bool Reports(const std::string& file) const { return only_.empty() || file == only_; }

  void CheckModuleLayout(const ModuleRead& module, const Layout& layout);

  // The game reads only the beginning of a longer value; the editor keeps it whole.
  void CheckLengths(const profile::ProfileReader& reader, const std::string& section,
                    const std::string& file, std::int32_t at);

  void CheckGo(const std::string& go, bool hero, const std::string& file, std::int32_t at,
               const std::array<bool, module_file::kPlayerLines + 1>& present);

  // Read as the game's result code reads it: two letters, a number and an optional "|" bound.
  void CheckResult(const std::string& res, const std::string& file, std::int32_t at);

  // A picture the game loads, once: what its header tells that loading would refuse. Reported at
  // the picture, for every page that shows it fails alike.
  void CheckPicture(const std::filesystem::path& path);

  // The default portrait, which every page without a portrait of its own shows, and the pictures
  // of the item catalogue, which the game loads at start.
  void CheckOtherPictures();

  // Gold and rubies that the campaign gives reach the backpack only when the catalogue holds
  // them; told once, at the catalogue, with the first place that gives them.
  void CheckCatalogue();

  // The folders the game reads content from, and the files beside them.
  void CheckLinks();

  void CheckLink(const std::filesystem::path& path);

  void CheckGameTexts();

  void AddLabelCut(const std::string& file, std::int32_t line, const Layout::Cut& cut);

  const GameFolder game_;
  const std::filesystem::path folder_;
  std::string language_ = "ru";
  bool ru_ = true;
  std::vector<Finding> findings_;
  std::set<std::string> encodingChecked_;
  std::map<std::string, std::string> longestPages_;
  std::vector<std::pair<std::int32_t, std::string>> encounterPages_;
  std::optional<Layout> layout_;
  std::set<std::string> caseNoted_;
  std::set<std::string> picturesChecked_;
  std::optional<std::vector<std::string>> script_;  // the script's lines, when it is there
  std::string scriptFile_;                          // as findings name it
  std::string only_;                                // the one file reported, or all when empty
  // The first result that may pay gold, and the first encounter line, which may find gold and
  // rubies: what gives them, and where.
  std::string firstGoldResult_;
  std::string firstEncounter_;
};

}  // namespace check
