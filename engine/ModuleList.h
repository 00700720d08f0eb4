#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameFolder.h"

// Which files of a game folder are the campaign's modules, and by which names the script and the
// jumps reach them: the one list the game's rules, the checks, the playthroughs, find and replace
// and the line editor's completions all take.
namespace module_list {

struct Module {
  std::string name;            // cp1251, as a script line names it: "cave", or "late\cellar"
  std::filesystem::path file;  // the file, within the game folder
};

struct Modules {
  // Every .mdl (in any letter case) under modules/LANG/, its sub-folders as the game reads them,
  // in the order of their names; not one that a symbolic link leads out of the game folder, for
  // the game reads nothing through it (the checks report the link).
  std::vector<Module> modules;
  // Module files under modules/ but outside modules/LANG/, which the game never reads.
  std::vector<std::filesystem::path> outsideLanguage;

  // The module a script line or a jump of Name reaches, as the game finds its file; null when
  // none is there.
  const Module* Reached(std::string_view name) const;

  // The modules' names, in order.
  std::vector<std::string> Names() const;

  GameFolder game{std::filesystem::path()};
  std::string language;
  std::map<std::string, std::size_t> byFile;  // index of modules by their files' lexical form
};

// The modules of the game folder in the language.
Modules List(const GameFolder& game, const std::string& language);

// What tells one module's name from another's where a table keys them: the game finds a name in
// any letter case, with "/" as well as "\" between its folders.
std::string Key(std::string_view name);

// The name of the module a file under the language folder holds; empty for a file outside it.
std::string NameOf(const GameFolder& game, const std::filesystem::path& file,
                   const std::string& language);

}  // namespace module_list
