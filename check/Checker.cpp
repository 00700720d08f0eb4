/*
 * Runs the checks over a game folder and gathers what they find in findings_, which is sorted and
 * moved out as the result. Run covers the whole folder, RunModule one open module. Both call Begin
 * first, because the layout, the language and the choice of Russian or English set there are used
 * by the later steps. Begin does not empty findings_ or caseNoted_, so the free functions make a
 * new Checker for each call.
 */
#include "check/CampaignChecker.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include "check/Layout.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/ScriptLine.h"
#include "engine/Settings.h"
#include "graphics/Pictures.h"
#include "items/Items.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace fs = std::filesystem;

namespace check {

std::vector<Finding> Checker::Run(const OpenModule* open) {
  Begin();
  const Found settings = Find(GameFolder::SettingsName());
  if (settings.exists) {
    NoteCase(settings, GameFolder::SettingsName(), "settings.ini", 0);
    CheckEncoding(settings.path, Reading::kProfile);
  }
  CheckScript();
  CheckModules(open);
  CheckGameTexts();
  CheckOtherPictures();
  CheckCatalogue();
  CheckLinks();
  SortFindings(findings_);
  return std::move(findings_);
}

// The other modules are read too, for whether the campaign plays the open one and for the ways
// through them; only the open module's findings are kept.
std::vector<Finding> Checker::RunModule(const OpenModule& open) {
  Begin();
  const Found script = Find(GameFolder::ScriptName());
  if (script.exists) {
    // Loaded here without checking the script itself. With no script, script_ stays unset and
    // FindWays counts every module as played.
    script_ = files::LoadLines(script.path);
    scriptFile_ = Relative(script.path);
  }
  const fs::path path = OpenPath(open);
  if (!module_list::NameOf(game_, path, language_).empty()) {
    CheckModules(&open, true);
  } else if (std::unique_ptr<ModuleRead> read =
                 ReadModule(path, paths::Display(path.stem()), open.bytes)) {
    // A file to which NameOf gives no name is checked as a campaign of one: played is set by hand,
    // as no script line leads to it, and jumpsTo stays empty, so CheckRewardLoops sees only loops
    // within its own pages.
    CampaignModule module;
    module.read = std::move(read);
    module.walk = lines::WalkModule(module.read->table);
    module.played = true;
    CheckModule(module, *layout_);
    std::vector<CampaignModule> alone;
    alone.push_back(std::move(module));
    CheckRewardLoops(alone);
  }
  SortFindings(findings_);
  return std::move(findings_);
}

void Checker::Begin() {
  layout_.emplace();
  language_ = settings::Language(game_);
  ru_ = cp1251::SameText(language_, "ru");
}

fs::path Checker::OpenPath(const OpenModule& open) const {
  // A relative name is taken from the game folder, never from wherever the process stands.
  return open.file.empty() ? fs::path() : (folder_ / open.file).lexically_normal();
}

// Follows the name part by part to the path as it is spelled, then compares that with the path
// game_ resolves. A name that cannot be read comes back as spelled, with both flags false.
Checker::Found Checker::Find(std::string_view relative) const {
  fs::path written = folder_;
  for (const std::string& part : Components(relative)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." at the game folder itself is dropped: the parts ".." and "a" give folder_/a.
      if (written != folder_) written = written.parent_path();
      continue;
    }
    written /= paths::FromDisplay(part);
  }
  const fs::path resolved = game_.Path(relative);
  if (!files::IsReadable(resolved)) return {written, false, false};
  return {resolved, true, resolved.lexically_normal() != written.lexically_normal()};
}

std::string Checker::Relative(const fs::path& path) const {
  return paths::Display(path.lexically_relative(folder_).generic_string());
}

std::string Checker::Say(std::string_view russian, std::string_view english,
                         std::initializer_list<std::string_view> arguments) const {
  return Format(ru_ ? russian : english, arguments);
}

std::string Checker::Quoted(std::string_view text) const {
  // 0xAB and 0xBB are the quotation marks « and » in cp1251, the encoding of the findings' text.
  return ru_ ? "\xAB" + std::string(text) + "\xBB" : "\"" + std::string(text) + "\"";
}

void Checker::Add(std::string file, std::int32_t line, Severity severity, std::string code,
                  std::string text) {
  findings_.push_back({std::move(file), line, severity, std::move(code), std::move(text)});
}

void Checker::NoteCase(const Found& found, std::string_view relative, const std::string& file,
                       std::int32_t line) {
  if (!found.byCase) return;
  const std::string name = Relative(found.path);
  // One note for a file, line and found name, however often the same line is asked about.
  if (!caseNoted_.insert(file + ":" + IntToText(line) + ":" + name).second) return;
  std::string written = std::string(relative);
  // Brought to the form Relative gives, so that the two names can be compared by eye: \a\b.bmp
  // becomes a/b.bmp.
  if (!written.empty() && written.front() == '\\') written.erase(0, 1);
  std::replace(written.begin(), written.end(), '\\', '/');
  Add(file, line, Severity::kNote, "name-case",
      Say("%1 найден как %2 лишь без учёта регистра букв; напишите имя как у файла"_cp,
          "%1 is found as %2 only by ignoring letter case; write the name as the file has it",
          {Quoted(written), Quoted(name)}));
}

std::vector<Finding> CheckCampaign(const GameFolder& game, const OpenModule* open) {
  return Checker(game).Run(open);
}

std::vector<Finding> CheckModule(const GameFolder& game, const OpenModule& open) {
  return Checker(game).RunModule(open);
}

}  // namespace check
