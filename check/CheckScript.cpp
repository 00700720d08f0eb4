/*
 * Checks the campaign script and what it names: modules, encounter pages, their phrase pools and
 * pictures. CheckScript stores the script for the later checks and goes through it line by line,
 * handing encounters to CheckEncounterLine. That method collects each encounter's longest page
 * text in encounterPages_, and CheckFinds measures those texts once the script has been gone
 * through, which needs layout_ to be set.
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
#include "engine/EncounterFinds.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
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

std::string Checker::ModuleRelative(const std::string& name) const {
  return GameFolder::ModuleName(language_, name);
}

// Returns whether the file was found. The caller's code and text serve for a module that is simply
// missing; one that exists but is too large also counts as not found, so it is told apart here and
// gets its own message.
bool Checker::CheckModuleName(const std::string& name, const std::string& file, std::int32_t line,
                              Severity severity, const std::string& code, const std::string& text) {
  const Found found = Find(ModuleRelative(name));
  if (!found.exists) {
    if (files::IsTooLarge(game_.Path(ModuleRelative(name)))) {
      Add(file, line, severity, "module-too-large",
          Say("modules/%1/%2.mdl: %3: игра его не прочтёт; разделите модуль"_cp,
              "modules/%1/%2.mdl: %3: the game cannot read it; split the module",
              {language_, name, module_file::TooLargeReason(ru_)}));
    } else {
      Add(file, line, severity, code, text);
    }
    return false;
  }
  NoteCase(found, ModuleRelative(name), file, line);
  return true;
}

// Builds the longest text the page can show. Each line of the page file names a phrase pool; the
// longest phrase of each is taken and followed by a blank, so longest phrases of 10 and 25
// characters give 37. A missing page gives an empty string.
std::string Checker::CheckPageFile(const std::string& event, const std::string& file,
                                   std::int32_t line, Severity severity) {
  const std::string relative = GameFolder::EncounterPageName(event);
  const Found page = Find(relative);
  if (!page.exists) {
    Add(file, line, severity, "page-missing",
        Say("нет файла страницы strings/%1.shm: страница встречи выйдет без текста; создайте "
            "его"_cp,
            "no page file strings/%1.shm: the encounter page shows no text; create it", {event}));
    return {};
  }
  NoteCase(page, relative, file, line);
  // The text is kept by path, so a page named by several encounters is read, and its pools
  // reported on, only once. The lookup comes after the existence and name checks, which belong to
  // the line that names the page and must run for each.
  const auto [known, fresh] = longestPages_.emplace(page.path.native(), std::string());
  if (!fresh) return known->second;
  CheckEncoding(page.path);
  const std::string pageName = Relative(page.path);
  const std::vector<std::string> pools = files::LoadLines(page.path);
  std::string longest;
  for (std::size_t i = 0; i < pools.size(); ++i) {
    std::string phrase;
    for (const std::string& candidate :
         CheckPool(pools[i], pageName, static_cast<std::int32_t>(i) + 1)) {
      // Lengths are compared after expansion, because a template's own length says little about
      // the length of what is shown.
      std::string expanded = texts::ExpandTemplate(candidate);
      if (expanded.size() > phrase.size()) phrase = std::move(expanded);
    }
    longest += phrase + " ";
  }
  known->second = longest;
  return longest;
}

// Returns the pool's phrases, or none if the file is missing, so callers can loop over the result
// without a test. The file and line say where the pool is named.
std::vector<std::string> Checker::CheckPool(const std::string& pool, const std::string& file,
                                            std::int32_t line) {
  const std::string relative = GameFolder::StringsName(language_, pool + ".txt");
  const Found found = Find(relative);
  if (!found.exists) {
    Add(file, line, Severity::kWarning, "pool-missing",
        Say("нет набора фраз strings/%1/%2.txt: на странице не будет этой фразы; создайте "
            "файл"_cp,
            "no phrase pool strings/%1/%2.txt: the page lacks this phrase; create the file",
            {language_, pool}));
    return {};
  }
  NoteCase(found, relative, file, line);
  CheckEncoding(found.path);
  return files::LoadLines(found.path);
}

void Checker::CheckScript() {
  const Found script = Find(GameFolder::ScriptName());
  if (!script.exists) {
    Add("init.txt", 0, Severity::kError, "script-missing",
        Say("нет сценария init.txt: новая игра ничего не покажет; создайте его"_cp,
            "no campaign script init.txt: a new game shows nothing; create it"));
    return;
  }
  NoteCase(script, GameFolder::ScriptName(), "init.txt", 0);
  CheckEncoding(script.path);
  const std::string file = Relative(script.path);
  const std::vector<std::string> lines = files::LoadLines(script.path);
  // Kept for later checks, such as whether a module plays last. When the script is missing, the
  // early return above leaves it unset.
  script_ = lines;
  scriptFile_ = file;
  std::vector<script_line::Line> read;
  for (const std::string& line : lines) read.push_back(script_line::Read(line));
  // The number of lines stands for "no instruction found", as it can be no valid index. The loop
  // overwrites it until the last module or encounter line remains, which is why the lines are all
  // read before the checks begin.
  std::size_t lastInstruction = lines.size();
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (read[i].kind == script_line::Line::kModule ||
        read[i].kind == script_line::Line::kEncounter) {
      lastInstruction = i;
    }
  }
  bool encounters = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const script_line::Line& instruction = read[i];
    const auto number = static_cast<std::int32_t>(i) + 1;
    if (instruction.kind == script_line::Line::kComment) continue;
    if (instruction.kind == script_line::Line::kModule) {
      CheckModuleName(instruction.module, file, number, Severity::kError, "module-missing",
                      MissingModuleText(instruction.module));
      continue;
    }
    if (instruction.kind == script_line::Line::kEncounter) {
      encounters = true;
      if (firstEncounter_.empty()) {
        firstEncounter_ = Say("встреча %1 (%2:%3)"_cp, "the encounter %1 (%2:%3)",
                              {line, file, IntToText(number)});
      }
      CheckEncounterLine(lines, instruction, number, file);
      continue;
    }
    if (!line.empty() && !Trim(line).empty()) {
      // The cast matters: Cyrillic letters in Windows-1251 lie above 127 and would be negative in
      // a signed char, so a line starting with one would pass for a blank.
      if (static_cast<unsigned char>(line[0]) <= 32) {
        Add(file, number, Severity::kWarning, "script-blank-start",
            Say("строка начинается с пробела: сценарий здесь останавливается, это не "
                "комментарий; уберите пробел или начните строку с #"_cp,
                "the line begins with a blank: the script stops here, it is no comment; remove "
                "the blank or begin the line with #"));
        continue;
      }
    }
    if (lastInstruction != lines.size() && i < lastInstruction) {
      Add(file, number, Severity::kNote, "script-stop",
          Say("здесь сценарий останавливается, и строки ниже не играются подряд; для "
              "комментария начните строку с #"_cp,
              "the script stops here and the lines below are not played in turn; begin a "
              "comment with #"));
    }
  }
  // Runs after the loop because it measures the pages of all encounters, which the loop has only
  // now finished collecting.
  if (encounters) CheckFinds(file);
}

std::string Checker::MissingModuleText(const std::string& name) const {
  return Say(
      "нет файла модуля modules/%1/%2.mdl: игрок увидит пустую страницу; создайте "
      "модуль или исправьте имя"_cp,
      "no module file modules/%1/%2.mdl: the player sees an empty page; create the "
      "module or mend the name",
      {language_, name});
}

void Checker::CheckEncounterLine(const std::vector<std::string>& lines,
                                 const script_line::Line& line, std::int32_t number,
                                 const std::string& file) {
  const std::string& event = line.event;
  const std::string& count = line.countText;
  const std::string& resume = line.module;
  // Stored even when the page file is missing and the text is empty, so CheckFinds still measures
  // what a find would add to that encounter.
  encounterPages_.emplace_back(number, CheckPageFile(event, file, number, Severity::kError));
  const std::string pictureName = GameFolder::EncounterPictureName(event);
  const Found picture = Find(pictureName);
  if (!picture.exists) {
    Add(file, number, Severity::kWarning, "picture-missing",
        Say("нет картинки images/add/%1.jpg: на страницах встречи будет портрет по умолчанию; "
            "добавьте её"_cp,
            "no picture images/add/%1.jpg: the encounter pages show the default portrait; add "
            "it",
            {event}));
  } else {
    NoteCase(picture, pictureName, file, number);
    CheckPicture(picture.path);
  }
  // Both tests are needed: "-2" may read as a number but is below 0, while 0 itself is accepted.
  if (!IsNumber(count) || TextToInt(count) < 0) {
    Add(file, number, Severity::kWarning, "count-unreadable",
        Say("число страниц %1 не прочесть как число от 0: будет одна страница; напишите "
            "$ВСТРЕЧА|ЧИСЛО|МОДУЛЬ"_cp,
            "the page count %1 is no number from 0: there will be one page; write "
            "$EVENT|COUNT|MODULE",
            {Quoted(count)}));
  }
  CheckModuleName(resume, file, number, Severity::kError, "module-missing",
                  MissingModuleText(resume));
  // A negative result means that no script line names the module. The script can still go on,
  // hence a note and not an error.
  if (script_line::ResumeLine(lines, resume) < 0) {
    Add(file, number, Severity::kNote, "encounter-no-module-line",
        Say("в сценарии нет строки *%1: после модуля сценарий пойдёт дальше со строки после "
            "встречи"_cp,
            "the script has no line *%1: after the module it goes on after the encounter line",
            {resume}));
  }
}

// Measures each encounter together with each find that may be added to it, then warns about the
// worst combination. The list starts with an empty text, which stands for an encounter without a
// find.
void Checker::CheckFinds(const std::string& script) {
  std::vector<std::string> finds = {std::string()};
  for (const encounter_finds::Find& find : encounter_finds::kFinds) {
    const std::string name = std::string("strings/") + find.page + ".shm";
    finds.push_back(CheckPageFile(find.page, name, 0, Severity::kWarning));
  }
  // Each answer with the largest amount its find offers, which it shows after its phrase.
  const auto checkAnswers = [&](const char* pool, const auto& caption) {
    const std::string file = "strings/" + language_ + "/" + pool + ".txt";
    const std::vector<std::string> phrases = CheckPool(pool, file, 0);
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      const Layout::Cut cut = layout_->Answer(caption(texts::ExpandTemplate(phrases[i])));
      if (cut.pixels > 0) AddAnswerCut(file, static_cast<std::int32_t>(i) + 1, cut.pixels);
    }
  };
  checkAnswers(encounter_finds::kLeavePool, encounter_finds::LeaveCaption);
  for (const encounter_finds::Find& find : encounter_finds::kFinds) {
    checkAnswers(find.offer, [&](const std::string& phrase) {
      return encounter_finds::OfferCaption(phrase, find.most);
    });
  }
  for (const encounter_finds::Find& find : encounter_finds::kFinds) {
    // A find may have no such pool, and then the pointer is null. The phrases are not used; the
    // call is made for its checks of the file.
    if (find.taken) CheckPool(find.taken, "strings/" + language_ + "/" + find.taken + ".txt", 0);
  }
  for (const auto& [line, page] : encounterPages_) {
    // Height and side are followed separately, since the find that makes the page too tall need
    // not be the one with the widest word.
    Layout::Cut worst;
    Layout::Cut widest;
    for (const std::string& find : finds) {
      const Layout::Cut cut = layout_->StoryText(texts::ExpandTemplate(page + find));
      if (cut.pixels > worst.pixels) worst = cut;
      if (cut.side > widest.side) widest = cut;
    }
    AddWordCut(script, line, widest);
    if (worst.pixels == 0) continue;
    Add(script, line, Severity::kWarning, "text-cut",
        Say("самая длинная страница этой встречи не помещается в поле и обрезана на %1 пикс. "
            "(строк: %2); сократите фразы"_cp,
            "the longest page of this encounter does not fit its area and is cut by %1 px (%2 "
            "lines); shorten the phrases",
            {IntToText(worst.pixels), IntToText(worst.lines)}));
  }
}

}  // namespace check
