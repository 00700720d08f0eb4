/*
 * Reads the campaign's modules, links them by their jumps and reports the faults of each one that
 * is to be reported on. CheckModules drives it: ReadModule turns bytes into a ModuleRead,
 * WalkModule finds its pages, the jumps between modules become indexes, and only then does
 * CheckModule run the single checks. Those checks share the parsed table and the header lines held
 * in ModuleRead. CheckReachability also reads script_, so the script has to be checked before the
 * modules.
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

// The module open in the editor is checked from its bytes in memory, the others from disk. With
// only set, the other modules are still read and walked, because their jumps help decide how the
// open one is reached; just the reporting is narrowed.
void Checker::CheckModules(const OpenModule* open, bool only) {
  const module_list::Modules listed = module_list::List(game_, language_);
  std::vector<module_list::Module> modules = listed.modules;
  const fs::path openPath = open != nullptr ? OpenPath(*open) : fs::path();
  const std::string openName = module_list::NameOf(game_, openPath, language_);
  // False for every module when the path is empty, which is the case when open is null. The read
  // below depends on that: it dereferences open only where this returns true.
  const auto isOpen = [&](const module_list::Module& module) {
    return !openPath.empty() && fs::absolute(module.file).lexically_normal() == openPath;
  };
  // A module that is open but not in the listing, such as one not yet saved, is appended so that
  // it is checked too. An empty name means it has no place among this language's modules, and it
  // is left out.
  if (!openName.empty() && std::none_of(modules.begin(), modules.end(), isOpen)) {
    modules.push_back({openName, openPath});
  }
  // Set ahead of the reading loop, because ReadModule already asks Reports whether it may add
  // messages for a file.
  if (only) only_ = Relative(openPath);
  // The position in this vector is the module's identity from here on: byFile and jumpsTo store
  // it. Nothing may be inserted, removed or sorted after this point.
  std::vector<CampaignModule> campaign(modules.size());
  for (std::size_t i = 0; i < modules.size(); ++i) {
    CampaignModule& module = campaign[i];
    module.listed = modules[i];
    // A module whose reading throws keeps its entry with read left null, the same state as a
    // module in UTF-8. Dropping the entry would shift the indexes, so later steps test for null
    // instead.
    try {
      module.read =
          ReadModule(module.listed.file, module.listed.name,
                     isOpen(module.listed) ? open->bytes : files::ReadAll(module.listed.file));
    } catch (...) {
    }
    if (module.read != nullptr) module.walk = lines::WalkModule(module.read->table);
  }
  // Paths are made absolute and normalised on both sides of the lookup, so that two spellings of
  // one file, such as a/./b and a/b, meet in one key. For a file listed twice, emplace keeps the
  // first index.
  std::map<std::string, std::size_t> byFile;
  for (std::size_t i = 0; i < campaign.size(); ++i) {
    byFile.emplace(fs::absolute(campaign[i].listed.file).lexically_normal().native(), i);
  }
  // Goes from name to file to index rather than comparing names, leaving to Reached which file a
  // jump's name leads to. Gives kNone when the name reaches no module or its file has no entry.
  const ModuleIndex indexOf = [&](std::string_view name) {
    const module_list::Module* reached = listed.Reached(name);
    if (reached == nullptr) return kNone;
    const auto found = byFile.find(fs::absolute(reached->file).lexically_normal().native());
    return found == byFile.end() ? kNone : found->second;
  };
  for (CampaignModule& module : campaign) {
    for (const auto& [row, answers] : module.walk.pages) {
      for (const lines::Answer& answer : answers) {
        if (answer.jump.kind != lines::Jump::kModule) continue;
        // A jump without a target is dropped from the links here. The author still hears of a
        // missing file, since CheckGo looks up the name in the line's Go.
        const std::size_t target = indexOf(answer.jump.module);
        if (target != kNone) module.jumpsTo.emplace(answer.row, target);
      }
    }
  }
  // Needs the finished jumpsTo of all modules, as a way can pass through several of them, and
  // comes before CheckModule, which asks whether a module is played.
  FindWays(campaign, indexOf);
  for (const CampaignModule& module : campaign) {
    if (module.read != nullptr && Reports(module.read->file)) CheckModule(module, *layout_);
  }
  CheckWays(campaign);
  CheckRewardLoops(campaign);
  if (!only) CheckOutside(listed);
}

// Returns null for a module in UTF-8, otherwise the parsed module. It parses even a module that is
// not reported on, since CheckModules needs its jumps. The order matters: UTF-16 can be recognised
// only in the bytes as written, while the UTF-8 test and the scan work on the converted ones.
std::unique_ptr<Checker::ModuleRead> Checker::ReadModule(const fs::path& path,
                                                         const std::string& name,
                                                         const std::string& written) {
  const std::string file = Relative(path);
  const bool reported = Reports(file);
  // The game reads such a module converted, as the profile functions do; the checks read the same.
  if (reported && cp1251::IsUtf16Le(written)) {
    Add(file, 1, Severity::kNote, "module-utf16",
        Say("модуль записан в UTF-16: игра прочтёт его в Windows-1251, а буквы, которых там нет, "
            "покажет как «?»; редактор перекодирует его при открытии"_cp,
            "the module is written in UTF-16: the game reads it converted to Windows-1251 and "
            "shows a letter Windows-1251 lacks as \"?\"; the editor recodes it when it opens it"));
  }
  const std::string bytes = profile::Readable(written);
  // Read as the code page, such a module is all garbled: no hero, every answer someone else's,
  // every jump broken. The cause is said once, and nothing that follows from it.
  if (cp1251::IsUtf8Text(cp1251::WithoutBom(bytes))) {
    if (!reported) return nullptr;
    // Marks the path as dealt with, because this branch returns without reaching CheckEncoding.
    encodingChecked_.insert(path.native());
    Add(file, 1, Severity::kError, "module-utf8",
        Say("модуль записан в UTF-8, а игра читает Windows-1251: ни «Герой», ни тексты, ни "
            "переходы не прочтутся; откройте его в редакторе и перекодируйте"_cp,
            "the module is written in UTF-8 but the game reads Windows-1251: neither the hero "
            "nor the texts nor the jumps will read; open it in the editor and recode it"));
    return nullptr;
  }
  // One pass gives both the suspicious places for CheckEncoding and the header lines, which are
  // moved into the ModuleRead afterwards.
  Scan scan = ScanBytes(bytes, true);
  if (reported) CheckEncoding(path, bytes, scan.suspicious, Reading::kProfile);
  return std::make_unique<ModuleRead>(file, name, std::move(scan.headers), bytes);
}

// A module nothing plays has no player to be stuck or miss a page: its own faults are told.
void Checker::CheckModule(const CampaignModule& module, const Layout& layout) {
  // The caller must have made sure that read is not null; CheckModules does so before the call.
  const ModuleRead& read = *module.read;
  CheckPortrait(read);
  CheckSections(read);
  CheckEachLine(read);
  if (!module.played) {
    Add(read.file, 0, Severity::kNote, "module-unused",
        Say("модуль не играется: его не называет сценарий и в него не ведёт ни один переход "
            "*; добавьте его в сценарий или сошлитесь на него из Go ответа"_cp,
            "the module is never played: the script does not name it and no * jump leads to "
            "it; add it to the script or point an answer's Go at it"));
  } else {
    CheckReachability(read, module.walk);
  }
  CheckModuleLayout(read, layout);
}

// Parses the bytes once and prepares quick lookups for the checks. The cells are pointers into
// this object's own table, so a copied or moved ModuleRead would be left pointing into the old
// one; ReadModule therefore builds it in place behind a unique_ptr.
Checker::ModuleRead::ModuleRead(std::string fileName, std::string moduleName,
                                std::map<std::string, std::int32_t> sectionLines,
                                const std::string& bytes)
    : file(std::move(fileName)),
      name(std::move(moduleName)),
      headers(std::move(sectionLines)),
      reader(profile::ProfileReader::FromBytes(bytes)),
      cells(module_file::kPlayerLines + lines::kAnswers + 1) {
  module_file::ReadLines(reader, module_file::kPlayerLines, table);
  for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
    present[static_cast<std::size_t>(k)] = lines::IsPresent(table, k - 1);
  }
  // There are more rows here than lines read, so that the answers after the last line can be
  // looked up without a range test. With five answers, the last line's reach row kPlayerLines + 4,
  // and the last row held is kPlayerLines + 5.
  for (std::size_t row = 0; row < cells.size(); ++row) {
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      cells[row][static_cast<std::size_t>(column)] =
          &table.Cell(column, static_cast<std::int32_t>(row));
    }
  }
}

// The lookup lowers the name, so the keys of headers must be in lower case. A section without a
// header gives 0, the number used elsewhere for a message about the file as a whole.
std::int32_t Checker::ModuleRead::HeaderLine(const std::string& section) const {
  const auto found = headers.find(cp1251::Lowered(section));
  return found == headers.end() ? 0 : found->second;
}

// Row 11 is looked up as section "12". The name is compared as text, so a header written "012"
// does not match.
std::int32_t Checker::ModuleRead::LineOf(std::int32_t row) const {
  return HeaderLine(IntToText(row + 1));
}

// Has no range test: the row must lie between 0 and the last row that the constructor prepared.
const std::string& Checker::ModuleRead::Cell(int column, std::int32_t row) const {
  return *cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool Checker::ModuleRead::IsHero(std::int32_t row) const {
  return lines::IsHero(Cell(ModuleTable::kFace, row));
}

void Checker::CheckPortrait(const ModuleRead& module) {
  const std::string image = module_file::PortraitOf(module.reader);
  if (!image.empty()) {
    const std::string relative = GameFolder::PortraitName(image);
    const Found portrait = Find(relative);
    if (!portrait.exists) {
      Add(module.file, module.HeaderLine(module_file::kMainSection), Severity::kWarning,
          "portrait-missing",
          Say("нет портрета images/npc/%1: будет показан портрет по умолчанию; добавьте файл "
              "или исправьте Image"_cp,
              "no portrait images/npc/%1: the default portrait is shown; add the file or mend "
              "Image",
              {image}));
    } else {
      NoteCase(portrait, relative, module.file, module.HeaderLine(module_file::kMainSection));
      CheckPicture(portrait.path);
    }
  }
}

// Numbered sections the table does not hold: one without a number, and lines past what the editor
// or the game reads.
void Checker::CheckSections(const ModuleRead& module) {
  for (const auto& [section, line] : module.headers) {
    // Passes over names that are not plain line numbers, such as "main" or "07". The limit of nine
    // digits comes before the conversion, because 999999999 still fits in 32 bits and ten digits
    // may not.
    if (section.empty() || section[0] == '0' || !IsAllDigits(section) || section.size() > 9) {
      continue;
    }
    const std::int32_t number = TextToInt(section);
    // Two cases part here: a numbered section that holds other line keys is an unreadable line and
    // is reported, while one with no line keys at all is left alone.
    if (!module_file::HasLine(module.reader, section)) {
      if (HasLineKeys(module.reader, section)) {
        Add(module.file, line, Severity::kError, "line-unnumbered",
            Say("строка без номера: ни редактор, ни игра её не прочтут"_cp,
                "a line without a number: neither the editor nor the game reads it"));
      }
      continue;
    }
    // Three bands follow: up to kEditorLines nothing is wrong, up to kPlayerLines only the game
    // reads the line, and beyond that neither does. The last band is never loaded into the table,
    // which is why this method goes by the headers.
    if (number <= module_file::kEditorLines) continue;
    if (number <= module_file::kPlayerLines) {
      Add(module.file, line, Severity::kWarning, "above-editor",
          Say("строка %1 выше %2: игра её покажет, а редактор не читает; перенесите её "
              "ниже"_cp,
              "line %1 is above %2: the game shows it but the editor does not read it; move it "
              "lower",
              {section, IntToText(module_file::kEditorLines)}));
    } else {
      Add(module.file, line, Severity::kWarning, "above-player",
          Say("строка %1 выше %2: её не читают ни игра, ни редактор; перенесите её ниже"_cp,
              "line %1 is above %2: neither the game nor the editor reads it; move it lower",
              {section, IntToText(module_file::kPlayerLines)}));
    }
  }
}

void Checker::CheckEachLine(const ModuleRead& module) {
  std::int32_t heroRun = 0;
  for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
    const std::int32_t row = k - 1;
    // Counted before absent lines are skipped, so that a row without the hero's face ends the run
    // even if the line does not exist.
    heroRun = module.IsHero(row) ? heroRun + 1 : 0;
    if (!module.present[static_cast<std::size_t>(k)]) continue;
    const std::int32_t at = module.LineOf(row);
    const std::string& face = module.Cell(ModuleTable::kFace, row);
    const std::string& text = module.Cell(ModuleTable::kText, row);
    const std::string& go = module.Cell(ModuleTable::kGo, row);
    const bool hero = module.IsHero(row);
    if (heroRun == lines::kAnswers + 1) {
      Add(module.file, at, Severity::kWarning, "answers-over-five",
          Say("шестой ответ подряд: игра показывает только пять, этот и следующие не видны; "
              "разбейте ответы"_cp,
              "a sixth answer in a row: the game shows only five, this one and those after are "
              "not seen; split the answers"));
    }
    // Catches a face that differs from the hero's only in blanks or letter case. The module.IsHero
    // test has already refused it, so the line would silently become a page instead of an answer.
    if (!hero && !face.empty() && NoBlanksLowered(face) == NoBlanksLowered(lines::kHeroFace)) {
      Add(module.file, at, Severity::kWarning, "face-hero-misspelt",
          Say("Face=%1 не считается героем: строка не станет ответом; напишите ровно %2"_cp,
              "Face=%1 is not the hero: the line is no answer; write exactly %2",
              {face, Quoted(lines::kHeroFace)}));
    }
    if (hero && text.empty()) {
      Add(module.file, at, Severity::kWarning, "answer-empty",
          Say("у ответа героя пустой текст: его не видно и не выбрать; напишите текст"_cp,
              "the hero's answer has an empty text: it is not seen and cannot be chosen; write "
              "a text"));
    }
    if (HasOpenBrace(text)) {
      Add(module.file, at, Severity::kWarning, "template-open",
          Say("фигурная скобка { не закрыта: игра не покажет текст после неё; допишите }"_cp,
              "a brace { is left open: the game hides the text after it; add }"));
    }
    CheckGo(go, hero, module.file, at, module.present);
    CheckResult(module.Cell(ModuleTable::kRes, row), module.file, at);
    CheckLengths(module.reader, IntToText(k), module.file, at);
  }
}

// The pages a player can see, from line 1 along the answers' line jumps.
void Checker::CheckReachability(const ModuleRead& module, const lines::Walk& walk) {
  // A module that plays last is judged differently by WayOnFrom. Without a script, script_ is
  // empty and the module counts as not last.
  const bool last = script_ && script_line::PlaysLast(*script_, module.name);
  for (const std::int32_t row : walk.reached) {
    // The at call throws for a row that has no page, so reached may hold only rows that are also
    // keys of pages.
    if (lines::WayOnFrom(walk.pages.at(row), last) == lines::WayOn::kStuck) {
      Add(module.file, module.LineOf(row), Severity::kError, "stuck",
          Say("на этой странице ни один ответ никуда не ведёт: игрок застрянет; дайте ответу "
              "Go с номером строки, *модулем или -1"_cp,
              "no answer on this page leads on: the player is stuck; give an answer a Go with a "
              "line number, *module or -1"));
    }
  }
  // A page no one reaches is told once: its answers are not seen with it.
  for (const auto& [row, answers] : walk.pages) {
    if (walk.reached.contains(row)) continue;
    Add(module.file, module.LineOf(row), Severity::kWarning, "unreachable",
        Say("до этой строки не дойти от строки 1: игрок её не увидит; сошлитесь на неё из "
            "Go ответа"_cp,
            "no path from line 1 reaches this line: the player never sees it; point an answer's "
            "Go at it"));
  }
}

// Asks for the whole value, since one already cut to the limit could never exceed it. The size in
// bytes is the number of characters in Windows-1251. The first long value ends the search, so a
// line is warned about once however many of its keys are too long.
void Checker::CheckLengths(const profile::ProfileReader& reader, const std::string& section,
                           const std::string& file, std::int32_t at) {
  for (int column = 0; column < ModuleTable::kColumns; ++column) {
    if (reader.ReadString(section, module_file::LineKey(column), "", profile::ValueLength::kWhole)
            .size() <= profile::kMaxValueLength) {
      continue;
    }
    Add(file, at, Severity::kWarning, "text-long",
        Say("текст длиннее %1 знаков: игра покажет только начало"_cp,
            "the text is longer than %1 characters: the game shows only its beginning",
            {IntToText(static_cast<std::int32_t>(profile::kMaxValueLength))}));
    return;
  }
}

// The cases are tried in a fixed order, each returning, so that a Go gets the message for its
// first fault alone: empty, not the hero's, a jump with #, and only then the target itself.
void Checker::CheckGo(const std::string& go, bool hero, const std::string& file, std::int32_t at,
                      const std::array<bool, module_file::kPlayerLines + 1>& present) {
  // Legitimate for an answer that only pays or trades, and what a jump to a deleted line
  // becomes in the editor: told, so that an author finds the answers that lost their way.
  if (go.empty()) {
    if (hero) {
      Add(file, at, Severity::kNote, "go-empty",
          Say("у ответа нет Go: игрок останется на этой странице; если ответ должен вести "
              "дальше, напишите номер строки, *модуль или -1"_cp,
              "the answer has no Go: the player stays on this page; if it should lead on, "
              "write a line number, *module or -1"));
    }
    return;
  }
  if (!hero) {
    Add(file, at, Severity::kWarning, "go-not-hero",
        Say("Go=%1 у строки не героя: игра его не выполняет; перенесите переход в ответ "
            "героя"_cp,
            "Go=%1 on a line that is not the hero's: the game ignores it; move it to a hero's "
            "answer",
            {go}));
    return;
  }
  // Tested before JumpOf so that the author gets the exact cure: for "#inn" the message drops the
  // first character and proposes "*inn".
  if (lines::IsHashJump(go)) {
    Add(file, at, Severity::kError, "go-hash",
        Say("Go=%1: игра не выполняет переход с #; напишите *%2"_cp,
            "Go=%1: the game does not follow a jump with #; write *%2", {go, go.substr(1)}));
    return;
  }
  const lines::Jump jump = lines::JumpOf(go);
  switch (jump.kind) {
    case lines::Jump::kLine:
      // The upper limit is tested first, which keeps a number such as 99999 from indexing past the
      // end of present.
      if (jump.line > module_file::kPlayerLines || !present[static_cast<std::size_t>(jump.line)]) {
        Add(file, at, Severity::kError, "go-no-line",
            Say("Go=%1 ведёт на строку, которой нет: страница окажется пустой; исправьте "
                "номер"_cp,
                "Go=%1 leads to a line that does not exist: the page goes blank; mend the "
                "number",
                {go}));
      }
      break;
    case lines::Jump::kModule:
      CheckModuleName(jump.module, file, at, Severity::kError, "go-no-module",
                      Say("Go=%1: нет файла модуля modules/%2/%3.mdl, игра покажет сообщение "
                          "об ошибке; исправьте имя"_cp,
                          "Go=%1: no module file modules/%2/%3.mdl, the game shows an error "
                          "message; mend the name",
                          {go, language_, jump.module}));
      break;
    case lines::Jump::kStay:
      Add(file, at, Severity::kWarning, "go-inert",
          Say("Go=%1 никуда не ведёт: ответ ничего не делает; напишите номер строки, *модуль "
              "или -1"_cp,
              "Go=%1 leads nowhere: the answer does nothing; write a line number, *module or -1",
              {go}));
      break;
    case lines::Jump::kEnd:
      break;
  }
}

// Checks from the outside in: is there a code, is it gold, can its numbers be read, are the bounds
// in order. Each step relies on the one before, as comparing bounds means nothing until both
// numbers are readable.
void Checker::CheckResult(const std::string& res, const std::string& file, std::int32_t at) {
  const lines::Result result = lines::ResultOf(res);
  if (result.code.empty()) return;
  const std::string s = Trim(res);
  if (!result.IsGold()) {
    Add(file, at, Severity::kNote, "res-unknown",
        Say("Res=%1: игра выполняет только G+, этот код ничего не делает"_cp,
            "Res=%1: the game carries out only G+, this code does nothing", {s}));
    return;
  }
  // The second number is required only of a range: G+5 has one number to read, G+2|9 has two.
  if (!IsNumber(result.main) || (result.IsRange() && !IsNumber(result.extra))) {
    Add(file, at, Severity::kWarning, "res-number",
        Say("Res=%1: число не прочесть, золото посчитается иначе; напишите G+5 или G+2|9"_cp,
            "Res=%1: a number cannot be read, the gold comes out otherwise; write G+5 or G+2|9",
            {s}));
    return;
  }
  // Keeps the first result that may pay gold, with its place, as in "Res=G+5 (file:12)". It comes
  // after the number test, so unreadable amounts do not count, and before the bounds test, so a
  // reversed range still can.
  if (firstGoldResult_.empty() && result.MayPay()) {
    firstGoldResult_ = "Res=" + s + " (" + file + ":" + IntToText(at) + ")";
  }
  // For G+9|2 the low bound 9 is above the high bound 2 and the warning is given; equal bounds
  // pass.
  if (result.IsRange() && result.GoldLow() > result.GoldHigh()) {
    Add(file, at, Severity::kWarning, "res-bounds",
        Say("Res=%1: границы наоборот; напишите меньшее число первым"_cp,
            "Res=%1: the bounds are the wrong way round; write the smaller number first", {s}));
  }
}

}  // namespace check
