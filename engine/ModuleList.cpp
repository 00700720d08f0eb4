/*
 * Finds the module files of a game folder and gives each the name that scripts and jumps use for
 * it. List walks the language folder for the modules, then the whole modules folder for files
 * lying outside that language. The modules are sorted by name and only then indexed by their
 * normalized paths. A lookup goes the other way: it builds the path for a name and searches that
 * index, so both sides must normalize paths alike.
 */
#include "engine/ModuleList.h"

#include <algorithm>
#include <system_error>

#include "engine/ModuleFile.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace module_list {
namespace {

// Deep enough for any campaign's folders, and an end to a link that leads back into its own folder.
constexpr int kDeepest = 16;

// The error code keeps an entry that cannot be examined from raising; it just does not count as a
// module.
bool IsModuleFile(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) &&
         cp1251::SameText(paths::Display(entry.path().extension()), ".mdl");
}

// Removes "." and ".." by spelling alone and follows no links. The keys of byFile and the lookup
// in Reached must both use it, or they would not match.
std::string Lexical(const fs::path& path) {
  return fs::absolute(path).lexically_normal().native();
}

bool IsUnder(const fs::path& path, const fs::path& folder) {
  const fs::path relative = fs::absolute(path).lexically_normal().lexically_relative(
      fs::absolute(folder).lexically_normal());
  // Seen from modules/a, the file modules/a/cave.mdl is "cave.mdl", while modules/b/cave.mdl is
  // "../b/cave.mdl" and so outside.
  return !relative.empty() && *relative.begin() != "..";
}

// Every module file below Folder, through the links that stay within the game folder.
template <typename Each>
void Walk(const GameFolder& game, const fs::path& folder, Each each) {
  // A folder that is missing sets the error at construction, and the loop ends before its first
  // pass.
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder,
                                           fs::directory_options::follow_directory_symlink |
                                               fs::directory_options::skip_permission_denied,
                                           error),
       end;
       !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) {
      // Entries directly in Folder have depth 0, so a directory at depth 16 is met but not
      // entered.
      if (it.depth() >= kDeepest || (it->is_symlink(error) && !game.Contains(it->path()))) {
        it.disable_recursion_pending();
      }
      continue;
    }
    if (IsModuleFile(*it)) each(it->path());
  }
}

}  // namespace

// "Late/Cellar" and "late\cellar" both give "late\cellar".
std::string Key(std::string_view name) {
  std::string key = cp1251::Lowered(name);
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

// A file opened through a link is named by where the link leads, when its own path is not under
// the folder.
std::string NameOf(const GameFolder& game, const fs::path& file, const std::string& language) {
  if (file.empty()) return {};
  const fs::path folder = fs::absolute(game.ModulesPath(language)).lexically_normal();
  fs::path relative = fs::absolute(file).lexically_normal().lexically_relative(folder);
  if (relative.empty() || *relative.begin() == "..") {
    std::error_code error;
    relative =
        fs::weakly_canonical(file, error).lexically_relative(fs::weakly_canonical(folder, error));
  }
  if (relative.empty() || *relative.begin() == "..") return {};
  // The path late/cellar.mdl becomes "late\cellar", the form a script line uses.
  std::string name = paths::Display(relative.replace_extension());
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

Modules List(const GameFolder& game, const std::string& language) {
  Modules listed;
  listed.game = game;
  listed.language = language;
  const fs::path folder = game.ModulesPath(language);
  Walk(game, folder, [&](const fs::path& file) {
    // Walk tests only links to directories, so a link to a single file that leads out of the game
    // folder is dropped here.
    if (game.Contains(file)) listed.modules.push_back({NameOf(game, file, language), file});
  });
  Walk(game, game.Path(GameFolder::kModulesFolder), [&](const fs::path& file) {
    if (!IsUnder(file, folder)) listed.outsideLanguage.push_back(file);
  });
  std::sort(listed.modules.begin(), listed.modules.end(),
            [](const Module& a, const Module& b) { return a.name < b.name; });
  std::sort(listed.outsideLanguage.begin(), listed.outsideLanguage.end());
  // The index holds positions, so it must be built after the sort.
  for (std::size_t i = 0; i < listed.modules.size(); ++i) {
    listed.byFile.emplace(Lexical(listed.modules[i].file), i);
  }
  return listed;
}

// The pointer leads into modules and holds only while that vector is unchanged.
const Module* Modules::Reached(std::string_view name) const {
  const fs::path file = game.ModulePath(language, name);
  const auto found = byFile.find(Lexical(file));
  return found == byFile.end() ? nullptr : &modules[found->second];
}

std::vector<std::string> Modules::Names() const {
  std::vector<std::string> names;
  for (const Module& module : modules) names.push_back(module.name);
  return names;
}

}  // namespace module_list
