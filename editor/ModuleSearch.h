#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "platform/Files.h"
#include "platform/SaveFile.h"
#include "texts/TextSearch.h"

class GameFolder;

// Find and replace over the lines of modules, the open one in its table and the others in their
// files, each read as the editor reads it. Who speaks, the text, the jump and the result are
// searched; a line's number names it and is left alone.
namespace module_search {

struct Place {
  // The module's file, its path's native form: a find gives tens of thousands of places, and a
  // path copies each of its parts. Empty for the open module not yet named.
  std::string file;
  std::string module;  // cp1251: its name as the script names it, or its file's name
  std::int32_t row = 0;
  std::string text;  // cp1251: the text around the place
};

// The places of Pattern in the rows the table shows.
std::vector<Place> InTable(const ModuleTable& table, const std::string& pattern,
                           text_search::Options options, const std::filesystem::path& file,
                           const std::string& module);

// The rows of Table that Pattern stands in, each with every place replaced; Count is told the
// number of places.
ModuleTable::Rows Replaced(const ModuleTable& table, const std::string& pattern,
                           const std::string& replacement, text_search::Options options,
                           int& count);

// The name the campaign script gives the module of File in Game: its path from the language folder
// without the extension, cp1251; empty for a file outside the folder.
std::string ScriptName(const GameFolder& game, const std::filesystem::path& file);

// A module file's lines as the editor reads them: its values whole, as the open module's.
ModuleTable ReadModule(const std::filesystem::path& file);

// What a find read of one module file: how many places it gave, and the file's status then (as
// files::StatusOf gives it), so that a replace after the find reads again only the files that hold
// places or changed since.
struct FileFound {
  std::filesystem::path file;
  std::string module;  // cp1251
  files::Identity status;
  std::size_t places = 0;
};

// The places of Pattern in the lines of File, named Module, added to Places. Only a file whose
// bytes hold Pattern somewhere, in the game's letter case where the case does not count, is
// parsed: most files of a campaign hold a rare word nowhere, and reading their bytes costs a
// fraction of parsing them.
FileFound InFile(const std::filesystem::path& file, const std::string& pattern,
                 text_search::Options options, const std::string& module,
                 std::vector<Place>& places);

// A find over module files, kept for the replace that follows it.
struct Found {
  std::string pattern;  // cp1251
  text_search::Options options;
  std::vector<FileFound> files;  // in the order of the modules searched
};

// Pattern searched in each of Modules, in their order, the places of the files read added to
// Places. A file that Earlier found with the same pattern and options, and whose status is as it
// was then, is taken from it unread.
Found InModules(const std::vector<module_list::Module>& modules, const std::string& pattern,
                text_search::Options options, std::vector<Place>& places, Found earlier = {});

// A module file a replace wrote: its bytes before, and the file as the replace left it.
struct Written {
  std::filesystem::path file;
  std::string before;
  files::Identity after;
};

// What a replace did in a module file: the file written, and the places of the pattern the
// replacements brought into it.
struct Replacement {
  Written written;
  std::vector<Place> left;
};

// Pattern replaced in the cells of File, named Module, the file replaced at once and every byte
// outside the changed values kept; none when Pattern stands nowhere there. Raises, the file
// unchanged, when it cannot be written, save_file::ChangedElsewhere when another program changed
// the file while it was replaced in, and for a file of no module of Game, one that a link leads
// out of it to. With Later, the folder's sync is left to it.
std::optional<Replacement> ReplaceInFile(const GameFolder& game, const std::filesystem::path& file,
                                         const std::string& pattern, const std::string& replacement,
                                         text_search::Options options, const std::string& module,
                                         save_file::FolderSyncs* later = nullptr);

// The file of Written given its bytes before back, as long as it is still as the replace left
// it; false, and nothing written, when it changed since. Raises when it cannot be written.
bool TakeBack(const Written& written, save_file::FolderSyncs* later = nullptr);

}  // namespace module_search
