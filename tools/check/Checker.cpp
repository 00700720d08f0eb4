/*
 * Walks the campaign's folder as the game would read it and gathers findings about content that is
 * absent, garbled, cut off or out of the player's reach. CheckCampaign makes one Checker, whose
 * Run takes the language from the settings and then goes through script, modules, game texts,
 * pictures and links before it sorts and returns the findings. The script comes before the modules
 * because it records which modules end the campaign, and the module check reads that. File names
 * given in the content go through Find, which tells whether the file can be read and whether only
 * a different letter case matched. Sets of paths already looked at are shared by the checks, so a
 * file used from many places is examined once.
 */
#include "tools/check/Checker.h"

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

#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "engine/Settings.h"
#include "items/Items.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/Profile.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"
#include "tools/check/Layout.h"

namespace fs = std::filesystem;

namespace check {
namespace {

// The game texts of the menu's captions and explanations, and the version label's.
constexpr std::int32_t kFirstMenuText = 18;
// From 18 to 29 there are twelve texts in six pairs: the even numbers are captions and the odd
// ones the explanations that follow them. CheckGameTexts relies on this alternation to pick the
// label to measure against.
constexpr std::int32_t kLastMenuText = 29;
// Texts are numbered from 1, so this one is element 34 of the loaded lines. It also serves as the
// smallest number of lines game.txt may have.
constexpr std::int32_t kVersionText = 35;

// "%1", "%2"... of Pattern replaced by the arguments.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  // The pattern is read once from left to right and the arguments are appended as they are, so a
  // "%1" inside an argument, such as a Go value quoted from a module, is not expanded again.
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A "%" that ends the pattern or stands before anything but 1 to 9 is copied as it is. With
    // the single argument "a", "100% %1" gives "100% a".
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A placeholder without an argument disappears from the text; the bound is tested because
      // reading past an initializer_list is undefined.
      if (index < arguments.size()) out += *(arguments.begin() + index);
      ++i;
      continue;
    }
    out.push_back(pattern[i]);
  }
  return out;
}

// Splits at either slash and drops empty parts, so "\images\npc\a.jpg" gives "images", "npc" and
// "a.jpg", and a leading or doubled slash adds nothing.
std::vector<std::string> Components(std::string_view relative) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : relative) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A string that was moved from holds an unspecified value, so it is cleared before the next
      // part is collected.
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// A number as an author means it: an optional sign and decimal digits, nothing else.
bool IsNumber(std::string_view text) {
  // The digits are a view into this trimmed copy, which therefore has to live until the return.
  // "+5" and "-1" pass, while "-", "5a" and an empty text do not. The size of the number is not
  // judged.
  const std::string s = Trim(text);
  const std::string_view digits =
      !s.empty() && (s[0] == '-' || s[0] == '+') ? std::string_view(s).substr(1) : s;
  return !digits.empty() && IsAllDigits(digits);
}

// CheckModule drops the mark so that its UTF-8 test judges the module's text alone.
std::string_view WithoutBom(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

// A byte no text of the code page holds: a control other than tab and line ends, or 0x98.
bool IsNotText(unsigned char byte) {
  return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x98 ||
         byte == 0x7F;
}

// Used to compare names loosely: spacing and letter case are ignored, so "Г е р о й" and "герой"
// come out equal.
std::string NoBlanksLowered(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Without the cast, the Cyrillic letters of the code page would be negative where char is
    // signed and would be dropped along with the blanks.
    if (static_cast<unsigned char>(c) > 32) out.push_back(cp1251::ToLower(c));
  }
  return out;
}

// The first "{" that no "}" after it closes, as the game drops it with everything after it.
// A section that holds any of a line's keys but Line, which says whether the line is there.
bool HasLineKeys(const profile::ProfileReader& module, const std::string& section) {
  // With "" as the default, a key that is there but empty looks the same as one that is absent, so
  // a section of empty keys counts as holding nothing.
  for (const char* key : {"Face", "Text", "Go", "Res"}) {
    if (!module.ReadString(section, key, "").empty()) return true;
  }
  return false;
}

// Only the text after the last "}" matters. In "{a} b {c" the second "{" follows it, so the brace
// is open; in "{a {b}" nothing follows the last "}", so the text passes. With no "}" at all the
// search starts at the beginning.
bool HasOpenBrace(std::string_view text) {
  const std::size_t close = text.rfind('}');
  const std::size_t open = text.find('{', close == std::string_view::npos ? 0 : close + 1);
  return open != std::string_view::npos;
}

// A long word as a finding names it: its first letters.
std::string WordBeginning(const std::string& word) {
  constexpr std::size_t kShown = 20;
  // The code page has one byte a letter, so the cut cannot split a letter. A word of 20 letters is
  // shown whole, one of 21 as its first 20 and "...".
  return word.size() <= kShown ? word : word.substr(0, kShown) + "...";
}

// One object serves one run: Run moves the findings out and nothing clears the sets of files
// already seen, so a second Run on the same object would pass over what the first had examined.
class Checker {
 public:
  Checker() : folder_(paths::GameFolder()) {}

  std::vector<Finding> Run() {
    // The measuring checks dereference the layout without testing it, so it has to be built before
    // any of them runs.
    layout_.emplace();
    // The paths of modules, phrase pools and game texts contain the language, and the wording of a
    // finding depends on it, so both members are set before the first check.
    language_ = settings::Language();
    ru_ = cp1251::SameText(language_, "ru");
    const Found settings = Find("\\settings.ini");
    if (settings.exists) {
      NoteCase(settings, "\\settings.ini", "settings.ini", 0);
      // The settings are read as a profile, which changes what is said about a byte 00 in them.
      // Settings that cannot be found are no finding here.
      CheckEncoding(settings.path, Reading::kProfile);
    }
    // Has to stay ahead of CheckModules: it fills finalModules_, without which the closing pages
    // of the last module would be reported as pages where the player is stuck.
    CheckScript();
    CheckModules();
    CheckGameTexts();
    CheckOtherPictures();
    CheckLinks();
    SortFindings(findings_);
    // A member is not moved implicitly on return, so without std::move the whole list would be
    // copied.
    return std::move(findings_);
  }

 private:
  struct Found {
    // The file to open when exists is true. Otherwise it is only the written name joined to the
    // game folder, and nothing may be read through it.
    fs::path path;
    bool exists = false;
    bool byCase = false;  // found only through the letter-case fallback
  };

  // A data file's name resolved as the game resolves it (which is what decides whether it exists),
  // telling whether the name as written, "." and ".." taken as the game takes them, would have
  // been found without the letter-case fallback.
  Found Find(std::string_view relative) const {
    // Two paths are built: this one spells the name exactly as written, the other is what the
    // game's own resolving gives. Comparing them shows whether letter case had to be ignored.
    fs::path written = folder_;
    for (const std::string& part : Components(relative)) {
      if (part == ".") continue;
      if (part == "..") {
        // A ".." at the game folder stays there, so "..\..\a.txt" means a.txt in the folder itself
        // and the path cannot climb out of it.
        if (written != folder_) written = written.parent_path();
        continue;
      }
      written /= paths::FromDisplay(part);
    }
    const fs::path resolved = paths::GamePath(relative);
    // The test is whether the file can be read, so one that is there but cannot be opened counts
    // as absent, and the callers report it that way.
    if (!files::IsReadable(resolved)) return {written, false, false};
    // Both sides are normalised first, so that only a real difference in spelling counts.
    // "images\NPC\a.jpg" found as images/npc/a.jpg sets byCase.
    return {resolved, true, resolved.lexically_normal() != written.lexically_normal()};
  }

  // The generic form has forward slashes on every system, so findings name a file alike
  // everywhere.
  std::string Relative(const fs::path& path) const {
    return paths::Display(path.lexically_relative(folder_).generic_string());
  }

  // Both wordings take the same arguments, so "%1", "%2" and so on must mean the same thing in
  // each, although they may stand in a different order.
  std::string Say(std::string_view russian, std::string_view english,
                  std::initializer_list<std::string_view> arguments = {}) const {
    return Format(ru_ ? russian : english, arguments);
  }

  std::string Quoted(std::string_view text) const {
    // 0xAB and 0xBB are the Russian quotation marks in Windows-1251. They are given as bytes
    // because findings are put together in that code page.
    return ru_ ? "\xAB" + std::string(text) + "\xBB" : "\"" + std::string(text) + "\"";
  }

  // Line numbers start at 1. A line of 0 is passed when the finding concerns the file as a whole,
  // or when no line is known.
  void Add(std::string file, std::int32_t line, Severity severity, std::string code,
           std::string text) {
    findings_.push_back({std::move(file), line, severity, std::move(code), std::move(text)});
  }

  // Where a name is written in one letter case and the file has another, a system that tells
  // letter cases apart finds it only through the game's fallback.
  void NoteCase(const Found& found, std::string_view relative, const std::string& file,
                std::int32_t line) {
    if (!found.byCase) return;
    const std::string name = Relative(found.path);
    // The same reference can be met more than once, so file, line and found name together form the
    // key. The same file named on another line is still noted there, since each place has to be
    // corrected.
    if (!caseNoted_.insert(file + ":" + IntToText(line) + ":" + name).second) return;
    std::string written = std::string(relative);
    // The written name is brought to the form Relative gives, without the leading backslash and
    // with forward slashes, so that the two names in the finding differ only where the author's
    // spelling does.
    if (!written.empty() && written.front() == '\\') written.erase(0, 1);
    std::replace(written.begin(), written.end(), '\\', '/');
    Add(file, line, Severity::kNote, "name-case",
        Say("%1 найден как %2 лишь без учёта регистра букв; напишите имя как у файла"_cp,
            "%1 is found as %2 only by ignoring letter case; write the name as the file has it",
            {Quoted(written), Quoted(name)}));
  }

  // How the game reads a text file, which decides what a byte 00 does to it.
  enum class Reading {
    kLines,    // as a list of lines, which ends at a byte 00
    kProfile,  // as a profile, whose values keep it
  };

  // What the game does with a byte that is no text: a list of lines ends at a byte 00, a label
  // shows nothing for it and a box for any other.
  std::string NotTextSaying(unsigned char code, const std::string& hex, Reading reading) const {
    // Byte 00 is treated apart because its effect depends on how the file is read; for the other
    // bytes the reading makes no difference to the wording.
    if (code != 0) {
      return Say(
          "байт %1 не является текстом в Windows-1251: игра покажет на его месте "
          "квадратик; удалите или замените его"_cp,
          "byte %1 is not text in Windows-1251: the game shows a box in its place; remove "
          "or replace it",
          {hex});
    }
    if (reading == Reading::kLines) {
      return Say("байт 00 в тексте: игра не читает файл дальше этого места; удалите его"_cp,
                 "a byte 00 in the text: the game reads no further; remove it");
    }
    return Say(
        "байт 00 в тексте: игра его не покажет, а текст после него покажет; удалите "
        "его"_cp,
        "a byte 00 in the text: the game shows nothing for it and the text after it; remove "
        "it");
  }

  // Each text file once: bytes outside the code page, or a file written in UTF-8.
  void CheckEncoding(const fs::path& path, Reading reading = Reading::kLines) {
    // Only a test, to avoid reading a file again. The overload below does the marking, so a file
    // whose reading fails stays unmarked and gives no finding.
    if (encodingChecked_.count(path.native()) > 0) return;
    try {
      const std::string bytes = files::ReadAll(path);
      // False leaves out the collecting of section headers, since only the verdict on the bytes is
      // wanted here.
      CheckEncoding(path, bytes, ScanBytes(bytes, false).suspicious, reading);
    } catch (...) {
    }
  }

  void CheckEncoding(const fs::path& path, const std::string& bytes, bool suspicious,
                     Reading reading) {
    if (!encodingChecked_.insert(path.native()).second) return;
    // The scan has already looked at the bytes, so an ordinary file is left here without being
    // split into lines.
    if (!suspicious && !bytes.starts_with("\xEF\xBB\xBF")) return;
    const std::string file = Relative(path);
    if (bytes.starts_with("\xEF\xBB\xBF")) {
      Add(file, 1, Severity::kWarning, "utf8",
          Say("файл записан в UTF-8 (с меткой BOM): игра покажет кракозябры; сохраните его в "
              "кодировке Windows-1251"_cp,
              "the file is UTF-8 (with a BOM): the game shows garbled letters; save it as "
              "Windows-1251"));
      // Stops at the mark: it already explains the garbling, and the line check below would only
      // report the same cause again.
      return;
    }
    // Each flag limits its kind of finding to the first line that shows it, so a file garbled
    // throughout gives at most two findings.
    bool notTextSeen = false;
    bool utf8Seen = false;
    std::int32_t lineNumber = 1;
    std::size_t start = 0;
    // Runs one step past the last byte so that a last line without a line end is examined too; end
    // is tested first, so that step does not look for a line end.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      const bool end = i == bytes.size();
      if (!end && bytes[i] != '\n' && bytes[i] != '\r') continue;
      const std::string_view line = std::string_view(bytes).substr(start, i - start);
      if (!notTextSeen) {
        const auto bad = std::find_if(line.begin(), line.end(), [](char c) {
          return IsNotText(static_cast<unsigned char>(c));
        });
        if (bad != line.end()) {
          notTextSeen = true;
          const auto code = static_cast<unsigned char>(*bad);
          static const char kHex[] = "0123456789ABCDEF";
          // The upper and the lower four bits each pick one digit: 0x0B gives 0 and 11, hence
          // "0B".
          const std::string hex = {kHex[code >> 4], kHex[code & 0xF]};
          Add(file, lineNumber, Severity::kWarning, "not-text", NotTextSaying(code, hex, reading));
        }
      }
      if (!utf8Seen && cp1251::IsUtf8Text(line)) {
        utf8Seen = true;
        Add(file, lineNumber, Severity::kWarning, "utf8",
            Say("строка похожа на UTF-8: игра покажет кракозябры; сохраните файл в кодировке "
                "Windows-1251"_cp,
                "the line looks like UTF-8: the game shows garbled letters; save the file as "
                "Windows-1251"));
      }
      if (end) break;
      // "\r\n" counts as one line end, and a lone "\r" or "\n" also ends a line. ScanBytes counts
      // in the same way, so the line numbers of both agree.
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++lineNumber;
      start = i + 1;
    }
  }

  std::string ModuleRelative(const std::string& name) const {
    return "\\modules\\" + language_ + "\\" + name + ".mdl";
  }

  // A module named at File:Line; false when it has no file.
  bool CheckModuleName(const std::string& name, const std::string& file, std::int32_t line,
                       Severity severity, const std::string& code, const std::string& text) {
    // The caller passes the whole text of the finding, because an absent module means something
    // different for the script than for an answer's Go.
    const Found found = Find(ModuleRelative(name));
    if (!found.exists) {
      Add(file, line, severity, code, text);
      return false;
    }
    NoteCase(found, ModuleRelative(name), file, line);
    return true;
  }

  // The page file's text at its longest: the longest phrase of each of its pools, each followed by
  // a blank, as the page puts them together.
  std::string CheckPageFile(const std::string& event, const std::string& file, std::int32_t line,
                            Severity severity) {
    // Returns text for measuring: CheckFinds later lays out the result to see whether the longest
    // possible page still fits.
    const std::string relative = "\\strings\\" + event + ".shm";
    const Found page = Find(relative);
    if (!page.exists) {
      Add(file, line, severity, "page-missing",
          Say("нет файла страницы strings/%1.shm: страница встречи выйдет без текста; создайте "
              "его"_cp,
              "no page file strings/%1.shm: the encounter page shows no text; create it", {event}));
      // Nothing is remembered for an absent page, so each script line that names it gets its own
      // finding, and the empty text then measures as nothing.
      return {};
    }
    NoteCase(page, relative, file, line);
    // The first visit inserts an empty text and goes on to fill it; later ones return what was
    // stored. The pool findings belong to lines of the page file, so going through the pools again
    // for another encounter would repeat them. A map keeps its iterators valid while other entries
    // are added, so the entry can be filled at the end.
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
        // Templates are expanded before lengths are compared, because the written template can be
        // longer or shorter than the text the player sees.
        std::string expanded = texts::ExpandTemplate(candidate);
        // Length is counted in characters, not in pixels, and of equally long phrases the first
        // one stays: from "ab", "abc" and "xyz" the phrase taken is "abc".
        if (expanded.size() > phrase.size()) phrase = std::move(expanded);
      }
      // A pool that is absent or empty still contributes its blank.
      longest += phrase + " ";
    }
    known->second = longest;
    return longest;
  }

  // The phrases of the pool, one a line.
  std::vector<std::string> CheckPool(const std::string& pool, const std::string& file,
                                     std::int32_t line) {
    const std::string relative = "\\strings\\" + language_ + "\\" + pool + ".txt";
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

  void CheckScript() {
    const Found script = Find("\\init.txt");
    if (!script.exists) {
      Add("init.txt", 0, Severity::kError, "script-missing",
          Say("нет сценария init.txt: новая игра ничего не покажет; создайте его"_cp,
              "no campaign script init.txt: a new game shows nothing; create it"));
      // Without a script no module counts as final, and no encounter is measured; the other checks
      // still run.
      return;
    }
    NoteCase(script, "\\init.txt", "init.txt", 0);
    CheckEncoding(script.path);
    const std::string file = Relative(script.path);
    const std::vector<std::string> lines = files::LoadLines(script.path);
    // Gives the first character of the line, or nothing when the line is empty or begins with a
    // blank, so one comparison tells the kinds of line apart.
    const auto kindOf = [&](std::size_t i) { return Trim(LeftChars(lines[i], 1)); };
    // The number of lines stands for "no instruction at all". The last instruction has to be known
    // before the main loop, which asks of each line whether anything to play still follows it.
    std::size_t lastInstruction = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string kind = kindOf(i);
      if (kind == "*" || kind == "$") lastInstruction = i;
    }
    bool encounters = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const auto number = static_cast<std::int32_t>(i) + 1;
      const std::string kind = kindOf(i);
      if (kind == "#") continue;
      if (kind == "*") {
        // The kind "*" proves that the line has a first character, so cutting it off cannot fail
        // on an empty line.
        const std::string name = line.substr(1);
        // Nothing is played after the last instruction, so its module may end on a page without
        // answers. The name is lowered because CheckModules looks it up by the file's name, whose
        // letter case may differ.
        if (i == lastInstruction) finalModules_.insert(cp1251::Lowered(name));
        CheckModuleName(name, file, number, Severity::kError, "module-missing",
                        MissingModuleText(name));
        continue;
      }
      if (kind == "$") {
        encounters = true;
        CheckEncounterLine(lines, i, file);
        continue;
      }
      // Empty lines and lines of blanks alone pass over this and are judged only as stops, further
      // down.
      if (!line.empty() && !Trim(line).empty()) {
        // The cast keeps Cyrillic letters, which are negative where char is signed, from being
        // taken for blanks.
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
    // The loop above has to be finished first, since it collects the pages that are measured here.
    // Without encounters nothing uses the shared pages and pools, so their absence is no finding.
    if (encounters) CheckFinds(file);
  }

  std::string MissingModuleText(const std::string& name) const {
    return Say(
        "нет файла модуля modules/%1/%2.mdl: игрок увидит пустую страницу; создайте "
        "модуль или исправьте имя"_cp,
        "no module file modules/%1/%2.mdl: the player sees an empty page; create the "
        "module or mend the name",
        {language_, name});
  }

  // Read field by field as the game does, so that a line short of a bar means what it means there.
  void CheckEncounterLine(const std::vector<std::string>& lines, std::size_t i,
                          const std::string& file) {
    const auto number = static_cast<std::int32_t>(i) + 1;
    // "$wolf|3|forest" splits into the event "wolf", the page count "3" and "forest", the module
    // played afterwards.
    const std::string fields = lines[i].substr(1);
    const std::string afterEvent = RightOf(fields, "|");
    const std::string event = LeftOf(fields, "|");
    const std::string count = LeftOf(afterEvent, "|");
    const std::string resume = RightOf(afterEvent, "|");
    // When no later line begins with "*" or "$", the encounter is the last instruction, and it is
    // the module named after the second bar that ends the campaign.
    if (i == lines.size() - 1 || std::none_of(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                              lines.end(), [](const std::string& later) {
                                                const std::string kind = Trim(LeftChars(later, 1));
                                                return kind == "*" || kind == "$";
                                              })) {
      finalModules_.insert(cp1251::Lowered(resume));
    }
    // The page is only stored here with its script line. It is measured once the texts of the
    // finds, which can be added to it, are known.
    encounterPages_.emplace_back(number, CheckPageFile(event, file, number, Severity::kError));
    const std::string pictureName = "\\images\\add\\" + event + ".jpg";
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
    // Two tests, because a number of the right form can still be refused: "-2" reads as a number
    // but is below 0. "0" passes.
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
    // The whole line is compared, without regard to letter case, so a line with anything after the
    // module's name does not count as a match.
    const std::string wanted = "*" + resume;
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return cp1251::SameText(line, wanted); })) {
      Add(file, number, Severity::kNote, "encounter-no-module-line",
          Say("в сценарии нет строки *%1: после модуля сценарий пойдёт дальше со строки после "
              "встречи"_cp,
              "the script has no line *%1: after the module it goes on after the encounter line",
              {resume}));
    }
  }

  // The pages and pools every encounter may use, whatever its event, and each encounter's page at
  // its longest, with and without a find.
  void CheckFinds(const std::string& script) {
    // The empty text at the front stands for a page without a find, so each encounter is measured
    // in four variants: alone and with each of the three finds.
    std::vector<std::string> finds = {std::string()};
    for (const char* page : {"findgold", "findruby", "chest"}) {
      const std::string name = std::string("strings/") + page + ".shm";
      finds.push_back(CheckPageFile(page, name, 0, Severity::kWarning));
    }
    // The number before an answer takes up width too, so it is measured together with the phrase.
    const std::pair<const char*, const char*> answers[] = {
        {"next", "1. "}, {"takegold", "2. "}, {"takeruby", "2. "}, {"openchest", "2. "}};
    // The largest amounts a find offers, which the answer shows after its phrase.
    const char* const amounts[] = {"", " (9)", " (4)", " (0)"};
    // The amounts are matched to the answers by position, so the two lists have to be changed
    // together. A phrase of takegold is measured as "2. ", the phrase and " (9)".
    for (std::size_t a = 0; a < std::size(answers); ++a) {
      const std::string pool = answers[a].first;
      const std::string file = "strings/" + language_ + "/" + pool + ".txt";
      const std::vector<std::string> phrases = CheckPool(pool, file, 0);
      for (std::size_t i = 0; i < phrases.size(); ++i) {
        const std::string caption =
            answers[a].second + texts::ExpandTemplate(phrases[i]) + amounts[a];
        const Layout::Cut cut = layout_->Answer(caption);
        if (cut.pixels > 0) AddAnswerCut(file, static_cast<std::int32_t>(i) + 1, cut.pixels);
      }
    }
    // For these two only presence, letter case and encoding are checked; their phrases are not
    // measured.
    for (const char* pool : {"oops", "rubyfs"}) {
      CheckPool(pool, "strings/" + language_ + "/" + pool + ".txt", 0);
    }
    for (const auto& [line, page] : encounterPages_) {
      // Height and width are tracked apart, because the variant that runs furthest past the bottom
      // need not be the one with the widest word.
      Layout::Cut worst;
      Layout::Cut widest;
      for (const std::string& find : finds) {
        const Layout::Cut cut = layout_->StoryText(texts::ExpandTemplate(page + find));
        if (cut.pixels > worst.pixels) worst = cut;
        if (cut.side > widest.side) widest = cut;
      }
      // Comes before the test of the height, since a single word can be too wide on a page that
      // otherwise fits.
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

  void AddWordCut(const std::string& file, std::int32_t line, const Layout::Cut& cut) {
    // Callers pass their cut without testing its width, so a text that fits is turned away here.
    if (cut.side <= 0) return;
    Add(file, line, Severity::kWarning, "word-cut",
        Say("слово %1 шире поля и обрезано справа на %2 пикс.; разбейте или сократите его"_cp,
            "the word %1 is wider than the text area and cut off at the right by %2 px; break or "
            "shorten it",
            {Quoted(WordBeginning(cut.word)), IntToText(cut.side)}));
  }

  void AddAnswerCut(const std::string& file, std::int32_t line, int pixels) {
    Add(file, line, Severity::kWarning, "answer-cut",
        Say("ответ шире своей строки и обрезан на %1 пикс.; сократите его"_cp,
            "the answer is wider than its panel and cut by %1 px; shorten it",
            {IntToText(pixels)}));
  }

  // One pass over a file's bytes: the line of each section header "[NAME]" by lowered name (the
  // profile reader gives no line numbers), and whether any byte needs the closer look of the
  // encoding check, which most files of a campaign never do.
  struct Scan {
    std::map<std::string, std::int32_t> headers;
    bool suspicious = false;
  };
  static Scan ScanBytes(std::string_view bytes, bool headers) {
    Scan scan;
    std::int32_t line = 1;
    bool lineStart = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == '\n' || byte == '\r') {
        // Takes "\r\n" as one line end, as CheckEncoding does; otherwise the lines reported for
        // sections would drift away from those reported for bytes.
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        ++line;
        lineStart = true;
        continue;
      }
      if (byte >= 0x80) {
        // A hit only asks for the closer look. Two letters of the code page standing together can
        // form a UTF-8 sequence by chance, so CheckEncoding judges whole lines before it reports
        // anything. After the first hit the costlier test is skipped.
        if (!scan.suspicious && cp1251::Utf8SequenceAt(bytes, i) > 0) scan.suspicious = true;
      } else if (IsNotText(byte)) {
        scan.suspicious = true;
      }
      // Blanks do not end the start of a line, so an indented "[Main]" is still a header, while a
      // "[" in the middle of a value is not.
      if (!lineStart || byte == ' ' || byte == '\t') continue;
      lineStart = false;
      if (!headers || byte != '[') continue;
      const std::size_t close = bytes.find_first_of("]\r\n", i);
      // The bracket has to close on its own line: for "[Main" the search stops at the line end and
      // no header is recorded.
      if (close == std::string_view::npos || bytes[close] != ']') continue;
      // emplace keeps the first entry, so when a section name appears twice, findings point to the
      // first one.
      scan.headers.emplace(cp1251::Lowered(Trim(bytes.substr(i + 1, close - i - 1))), line);
    }
    return scan;
  }

  void CheckModules() {
    const fs::path path = paths::GamePath("\\modules\\" + language_);
    std::error_code error;
    // A language without a modules folder ends the check without a finding of its own; modules the
    // script names are reported by CheckScript.
    if (!fs::is_directory(path, error)) return;
    std::vector<fs::path> modules;
    // The forms with an error code do not throw when listing fails: the loop ends, and the modules
    // gathered so far are still checked.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      // The game reads no module through a link out of its folder; the link is reported.
      if (cp1251::SameText(paths::Display(it->path().extension()), ".mdl") &&
          paths::IsInGameFolder(it->path())) {
        modules.push_back(it->path());
      }
    }
    // The order in which a directory is listed is unspecified, so the modules are sorted to be
    // checked in the same order on each run.
    std::sort(modules.begin(), modules.end());
    for (const fs::path& module : modules) CheckModule(module, *layout_);
  }

  void CheckModule(const fs::path& path, const Layout& layout) {
    std::string bytes;
    try {
      bytes = files::ReadAll(path);
    } catch (...) {
      // A module that cannot be read is left without a finding, and the remaining modules are
      // still checked.
      return;
    }
    const std::string file = Relative(path);
    // Read as the code page, such a module is all garbled: no hero, every answer someone else's,
    // every jump broken. The cause is said once, and nothing that follows from it.
    if (cp1251::IsUtf8Text(WithoutBom(bytes))) {
      // Marks the file as dealt with, so that a later encoding check cannot report the same cause
      // a second time.
      encodingChecked_.insert(path.native());
      Add(file, 1, Severity::kError, "module-utf8",
          Say("модуль записан в UTF-8, а игра читает Windows-1251: ни «Герой», ни тексты, ни "
              "переходы не прочтутся; откройте его в редакторе и перекодируйте"_cp,
              "the module is written in UTF-8 but the game reads Windows-1251: neither the hero "
              "nor the texts nor the jumps will read; open it in the editor and recode it"));
      return;
    }
    // The bytes are read once and serve the scan, the encoding check and the profile reader alike.
    // The headers are wanted here, because the reader cannot tell at which line a section stands.
    const Scan scan = ScanBytes(bytes, true);
    CheckEncoding(path, bytes, scan.suspicious, Reading::kProfile);
    const std::string name = paths::Display(path.stem());
    const std::map<std::string, std::int32_t>& headers = scan.headers;
    const profile::ProfileReader reader = profile::ProfileReader::FromBytes(bytes);
    // Section names are lowered as the scan stored them. A section without a header gives 0, which
    // a finding takes as "no particular line".
    const auto headerLine = [&](const std::string& section) {
      const auto found = headers.find(cp1251::Lowered(section));
      return found == headers.end() ? 0 : found->second;
    };

    const std::string image = reader.ReadString("Main", "Image", "");
    // A module that names no image is no finding.
    if (!image.empty()) {
      const std::string relative = "\\images\\npc\\" + image;
      const Found portrait = Find(relative);
      if (!portrait.exists) {
        Add(file, headerLine("Main"), Severity::kWarning, "portrait-missing",
            Say("нет портрета images/npc/%1: будет показан портрет по умолчанию; добавьте файл "
                "или исправьте Image"_cp,
                "no portrait images/npc/%1: the default portrait is shown; add the file or mend "
                "Image",
                {image}));
      } else {
        NoteCase(portrait, relative, file, headerLine("Main"));
        CheckPicture(portrait.path);
      }
    }

    for (const auto& [section, line] : headers) {
      // Only sections whose names are plain numbers are module lines: "Main", "07" and an empty
      // name are passed over. At most nine digits are taken, so the largest value, 999999999,
      // still fits the 32 bits of the number.
      if (section.empty() || section[0] == '0' || !IsAllDigits(section) || section.size() > 9) {
        continue;
      }
      const std::int32_t number = TextToInt(section);
      // An empty Line means that the line does not count as there. It is an error only when other
      // keys hold something, since that content is then lost; an empty section is passed over.
      if (reader.ReadString(section, "Line", "").empty()) {
        if (HasLineKeys(reader, section)) {
          Add(file, line, Severity::kError, "line-unnumbered",
              Say("строка без номера: ни редактор, ни игра её не прочтут"_cp,
                  "a line without a number: neither the editor nor the game reads it"));
        }
        continue;
      }
      // The texts of the two findings below give the limits as 251 and 256 in plain digits, so
      // they have to be changed together with the constants.
      if (number <= module_file::kEditorLines) continue;
      if (number <= module_file::kPlayerLines) {
        Add(file, line, Severity::kWarning, "above-editor",
            Say("строка %1 выше 251: игра её покажет, а редактор не читает; перенесите её "
                "ниже"_cp,
                "line %1 is above 251: the game shows it but the editor does not read it; move it "
                "lower",
                {section}));
      } else {
        Add(file, line, Severity::kWarning, "above-player",
            Say("строка %1 выше 256: её не читают ни игра, ни редактор; перенесите её ниже"_cp,
                "line %1 is above 256: neither the game nor the editor reads it; move it lower",
                {section}));
      }
    }

    ModuleTable table;
    module_file::ReadLines(reader, module_file::kPlayerLines, table);
    // Indexed by line number, from 1 to kPlayerLines, while the table and the other lists count
    // rows from 0: line k is row k - 1. Element 0 stays false.
    std::array<bool, module_file::kPlayerLines + 1> present{};
    for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
      present[static_cast<std::size_t>(k)] = !table.Cell(ModuleTable::kLine, k - 1).empty();
    }
    // The cells looked up once: the checks below read each of them many times.
    std::vector<std::array<const std::string*, ModuleTable::kColumns>> cells(
        module_file::kPlayerLines + lines::kAnswers + 1);
    // Some rows beyond the last line are included, so that looking ahead from a page near the end
    // to its possible answers stays inside the vector.
    for (std::size_t row = 0; row < cells.size(); ++row) {
      for (int column = 0; column < ModuleTable::kColumns; ++column) {
        // Pointers into the table, so the table must outlive them and must not be changed while
        // they are in use.
        cells[row][static_cast<std::size_t>(column)] =
            &table.Cell(column, static_cast<std::int32_t>(row));
      }
    }
    const auto cell = [&](int column, std::int32_t row) -> const std::string& {
      return *cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    };
    const auto isHero = [&](std::int32_t row) {
      return lines::IsHero(cell(ModuleTable::kFace, row));
    };
    const auto lineOf = [&](std::int32_t row) { return headerLine(IntToText(row + 1)); };

    std::int32_t heroRun = 0;
    for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
      const std::int32_t row = k - 1;
      // Counted before the test for presence, so a gap, which is not the hero's, ends the run just
      // as another speaker's line does.
      heroRun = isHero(row) ? heroRun + 1 : 0;
      if (!present[static_cast<std::size_t>(k)]) continue;
      const std::int32_t at = lineOf(row);
      const std::string& face = cell(ModuleTable::kFace, row);
      const std::string& text = cell(ModuleTable::kText, row);
      const std::string& go = cell(ModuleTable::kGo, row);
      const bool hero = isHero(row);
      // Equality, not "more than", gives one finding for each run: with eight answers in a row it
      // falls on the sixth, and the seventh and eighth add nothing.
      if (heroRun == lines::kAnswers + 1) {
        Add(file, at, Severity::kWarning, "answers-over-five",
            Say("шестой ответ подряд: игра показывает только пять, этот и следующие не видны; "
                "разбейте ответы"_cp,
                "a sixth answer in a row: the game shows only five, this one and those after are "
                "not seen; split the answers"));
      }
      // The loose comparison catches near misses, such as a small first letter or a stray blank,
      // that fail the game's own test for the hero. Other names are ordinary speakers.
      if (!hero && !face.empty() && NoBlanksLowered(face) == NoBlanksLowered("Герой"_cp)) {
        Add(file, at, Severity::kWarning, "face-hero-misspelt",
            Say("Face=%1 не считается героем: строка не станет ответом; напишите ровно %2"_cp,
                "Face=%1 is not the hero: the line is no answer; write exactly %2",
                {face, Quoted("Герой"_cp)}));
      }
      if (hero && text.empty()) {
        Add(file, at, Severity::kWarning, "answer-empty",
            Say("у ответа героя пустой текст: его не видно и не выбрать; напишите текст"_cp,
                "the hero's answer has an empty text: it is not seen and cannot be chosen; write "
                "a text"));
      }
      if (HasOpenBrace(text)) {
        Add(file, at, Severity::kWarning, "template-open",
            Say("фигурная скобка { не закрыта: игра не покажет текст после неё; допишите }"_cp,
                "a brace { is left open: the game hides the text after it; add }"));
      }
      CheckGo(go, hero, file, at, present);
      CheckResult(cell(ModuleTable::kRes, row), file, at);
      CheckLengths(reader, IntToText(k), file, at);
    }

    // The pages a player can see, from line 1 along the answers' line jumps.
    std::vector<bool> shown(module_file::kPlayerLines, false);
    // shown marks rows that open a page, and answered marks the hero's rows listed under such a
    // page. A line in neither is out of the player's reach.
    std::vector<bool> answered(module_file::kPlayerLines, false);
    std::vector<std::int32_t> queue;
    const auto show = [&](std::int32_t row) {
      // A row is marked as it enters the queue, so it is visited at most once and the walk ends
      // even when jumps lead round in a circle.
      if (row < 0 || row >= module_file::kPlayerLines || shown[static_cast<std::size_t>(row)]) {
        return;
      }
      if (!present[static_cast<std::size_t>(row) + 1]) return;
      shown[static_cast<std::size_t>(row)] = true;
      queue.push_back(row);
    };
    show(0);
    const bool final = finalModules_.count(cp1251::Lowered(name)) > 0;
    while (!queue.empty()) {
      // The newest row is taken first; the order does not matter, because only the set of pages
      // reached is used.
      const std::int32_t row = queue.back();
      queue.pop_back();
      bool leadsOn = false;
      bool anyAnswer = false;
      for (int k = 1; k <= lines::kAnswers; ++k) {
        const std::int32_t answer = lines::RowAfter(row, k);
        // The answers of a page are the hero's rows that directly follow it, five at most, and the
        // first row that is not the hero's ends them.
        if (answer >= module_file::kPlayerLines || !isHero(answer)) break;
        // Marked before the text is tested, so an answer with an empty text, which has its own
        // finding, is not called unreachable as well.
        answered[static_cast<std::size_t>(answer)] = true;
        if (cell(ModuleTable::kText, answer).empty()) continue;
        anyAnswer = true;
        const lines::Jump jump = lines::JumpOf(cell(ModuleTable::kGo, answer));
        if (jump.kind == lines::Jump::kLine) show(jump.line - 1);
        // Whatever is not a stay counts as leading on, even a jump to a line that does not exist:
        // CheckGo reports that one, and "stuck" would only repeat it.
        if (jump.kind != lines::Jump::kStay) leadsOn = true;
      }
      // In a module that ends the campaign, a page without visible answers is a proper ending. A
      // page whose answers all stay is still reported there.
      if (!leadsOn && !(final && !anyAnswer)) {
        Add(file, lineOf(row), Severity::kError, "stuck",
            Say("на этой странице ни один ответ никуда не ведёт: игрок застрянет; дайте ответу "
                "Go с номером строки, *модулем или -1"_cp,
                "no answer on this page leads on: the player is stuck; give an answer a Go with a "
                "line number, *module or -1"));
      }
    }
    for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
      const auto row = static_cast<std::size_t>(k - 1);
      if (!present[static_cast<std::size_t>(k)] || shown[row] || answered[row]) continue;
      Add(file, lineOf(k - 1), Severity::kWarning, "unreachable",
          Say("до этой строки не дойти от строки 1: игрок её не увидит; сошлитесь на неё из "
              "Go ответа"_cp,
              "no path from line 1 reaches this line: the player never sees it; point an answer's "
              "Go at it"));
    }

    // Comes after the walk because it needs the finished list of shown pages: a reward on a page
    // nobody reaches is not reported.
    CheckRewardLoops(shown, cell, isHero, lineOf, file);
    CheckModuleLayout(table, present, isHero, lineOf, file, layout);
  }

  // Whether a result code can put gold into the backpack.
  static bool Pays(const std::string& res) {
    const std::string s = Trim(res);
    // "G+5" and "G+0|3" pay, since one of the bounds is at least 1; "G+0" does not, nor does a
    // code with other first letters.
    if (LeftChars(s, 2) != "G+") return false;
    const std::string rest = s.substr(2);
    const bool two = rest.find('|') != std::string::npos;
    return TextToInt(two ? LeftOf(rest, "|") : rest) >= 1 ||
           (two && TextToInt(RightOf(rest, "|")) >= 1);
  }

  // A reward on a way of answers that comes back to where it started can be had as often as the
  // player goes round: an answer that pays, or a page that pays each time it is shown again.
  template <typename Cell, typename IsHero, typename LineOf>
  void CheckRewardLoops(const std::vector<bool>& shown, const Cell& cell, const IsHero& isHero,
                        const LineOf& lineOf, const std::string& file) {
    struct Step {
      std::int32_t answer;
      std::int32_t page;  // shown after the answer; the same page for an answer that stays
      bool stays;
    };
    // The module seen as a graph: the pages are its points, and each answer that can be chosen is
    // a step from its page to the next. Only pages the player can reach have steps.
    std::vector<std::vector<Step>> steps(shown.size());
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(shown.size()); ++row) {
      if (!shown[static_cast<std::size_t>(row)]) continue;
      for (int k = 1; k <= lines::kAnswers; ++k) {
        const std::int32_t answer = lines::RowAfter(row, k);
        if (answer >= module_file::kPlayerLines || !isHero(answer)) break;
        // An answer without a text cannot be chosen, so it makes no step, and no loop can run
        // through it.
        if (cell(ModuleTable::kText, answer).empty()) continue;
        const lines::Jump jump = lines::JumpOf(cell(ModuleTable::kGo, answer));
        if (jump.kind == lines::Jump::kStay) {
          steps[static_cast<std::size_t>(row)].push_back({answer, row, true});
        } else if (jump.kind == lines::Jump::kLine && jump.line - 1 < module_file::kPlayerLines &&
                   shown[static_cast<std::size_t>(jump.line - 1)]) {
          steps[static_cast<std::size_t>(row)].push_back({answer, jump.line - 1, false});
        }
      }
    }
    // The rows of a shortest way from page From to page To, answers and pages in turn, To last;
    // empty when there is none.
    const auto way = [&](std::int32_t from, std::int32_t to) {
      // Searches breadth first, which makes the way found a shortest one. For each page reached it
      // keeps the page before it and the answer taken there; -1 marks pages without an entry.
      std::vector<std::pair<std::int32_t, std::int32_t>> cameBy(shown.size(), {-1, -1});
      std::vector<std::int32_t> queue{from};
      std::vector<bool> seen(shown.size(), false);
      seen[static_cast<std::size_t>(from)] = true;
      // Goes by index because the queue grows inside the loop, which would invalidate iterators.
      for (std::size_t next = 0; next < queue.size(); ++next) {
        for (const Step& step : steps[static_cast<std::size_t>(queue[next])]) {
          if (seen[static_cast<std::size_t>(step.page)]) continue;
          seen[static_cast<std::size_t>(step.page)] = true;
          cameBy[static_cast<std::size_t>(step.page)] = {queue[next], step.answer};
          queue.push_back(step.page);
        }
      }
      std::vector<std::int32_t> rows;
      // Also ends up empty when both pages are the same, so the caller deals with that case before
      // it takes "empty" to mean "no way".
      if (!seen[static_cast<std::size_t>(to)]) return rows;
      // Goes back from the end and puts each page and then its answer at the front. If row 1 leads
      // from page 0 to page 4, and row 5 from there to page 9, the list grows from 5, 9 to 1, 4,
      // 5, 9.
      for (std::int32_t at = to; at != from; at = cameBy[static_cast<std::size_t>(at)].first) {
        rows.insert(rows.begin(), at);
        rows.insert(rows.begin(), cameBy[static_cast<std::size_t>(at)].second);
      }
      return rows;
    };
    std::set<std::int32_t> reported;
    const auto report = [&](std::int32_t rewarded, const std::vector<std::int32_t>& loop) {
      // A reward can lie on several loops, but it is reported once, with the first loop found.
      if (!reported.insert(rewarded).second) return;
      std::string named;
      for (const std::int32_t row : loop) {
        // Rows count from 0 and lines from 1, so a loop through rows 1, 4, 5 and 0 is named "2, 5,
        // 6, 1".
        named += (named.empty() ? "" : ", ") + IntToText(row + 1);
      }
      Add(file, lineOf(rewarded), Severity::kWarning, "reward-loop",
          Say("награда в цикле: её можно получать снова и снова (строки %1); выведите цикл мимо "
              "неё или дайте её один раз"_cp,
              "a reward in a loop: it can be had again and again (lines %1); lead the loop past "
              "it or give it once",
              {named}));
    };
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(shown.size()); ++row) {
      for (const Step& step : steps[static_cast<std::size_t>(row)]) {
        const bool answerPays = Pays(cell(ModuleTable::kRes, step.answer));
        // An answer that stays does not show its page anew, so the page's own reward does not
        // count for it. A jump back to the same page does show it again and counts.
        const bool pagePays = !step.stays && Pays(cell(ModuleTable::kRes, step.page));
        if (!answerPays && !pagePays) continue;
        // The way back from the page the answer leads to, to the page the answer is on; the
        // loop is read from the reward on.
        const std::vector<std::int32_t> back =
            step.page == row ? std::vector<std::int32_t>{} : way(step.page, row);
        // Without a way back the player passes the reward only once.
        if (step.page != row && back.empty()) continue;
        if (answerPays) {
          // If page 0 has the answer in row 1 to page 4, and row 5 leads back from there, the way
          // back is 5, 0 and this loop reads 1, 4, 5, 0.
          std::vector<std::int32_t> loop{step.answer, step.page};
          loop.insert(loop.end(), back.begin(), back.end());
          report(step.answer, loop);
        }
        if (pagePays) {
          // For a reward on page 4 of the same round, the loop begins at that page and ends with
          // the answer that led to it: 4, 5, 0, 1.
          std::vector<std::int32_t> loop{step.page};
          loop.insert(loop.end(), back.begin(), back.end());
          loop.push_back(step.answer);
          report(step.page, loop);
        }
      }
    }
  }

  template <typename IsHero, typename LineOf>
  void CheckModuleLayout(const ModuleTable& table,
                         const std::array<bool, module_file::kPlayerLines + 1>& present,
                         const IsHero& isHero, const LineOf& lineOf, const std::string& file,
                         const Layout& layout) {
    // Collected by the answer's row and reported after the loop, so an answer gets one finding,
    // with its largest overflow, and the findings come in the order of the rows.
    std::map<std::int32_t, int> widestAnswer;
    for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
      if (!present[static_cast<std::size_t>(k)]) continue;
      const std::int32_t row = k - 1;
      const bool hero = isHero(row);
      if (!hero || !table.Cell(ModuleTable::kText, row).empty()) {
        const Layout::Cut cut = layout.StoryText(lines::ShownText(table, row));
        if (cut.pixels > 0 && !hero) {
          Add(file, lineOf(row), Severity::kWarning, "text-cut",
              Say("текст не помещается в поле и обрезан на %1 пикс. (строк: %2); сократите его"_cp,
                  "the text does not fit its area and is cut by %1 px (%2 lines); shorten it",
                  {IntToText(cut.pixels), IntToText(cut.lines)}));
        }
        if (!hero) AddWordCut(file, lineOf(row), cut);
      }
      if (hero) continue;
      const std::array<std::string, lines::kAnswers> captions = lines::AnswerCaptions(table, row);
      for (int n = 1; n <= lines::kAnswers; ++n) {
        const std::string& caption = captions[static_cast<std::size_t>(n) - 1];
        if (caption.empty()) continue;
        const Layout::Cut cut = layout.Answer(caption);
        if (cut.pixels <= 0) continue;
        // Caption n of a page belongs to the n-th row after it. The map creates a new entry as 0,
        // so the first overflow is always the larger.
        int& widest = widestAnswer[row + n];
        widest = std::max(widest, cut.pixels);
      }
    }
    for (const auto& [row, pixels] : widestAnswer) AddAnswerCut(file, lineOf(row), pixels);
  }

  // The game reads only the beginning of a longer value; the editor keeps it whole.
  void CheckLengths(const profile::ProfileReader& reader, const std::string& section,
                    const std::string& file, std::int32_t at) {
    for (const char* key : {"Line", "Face", "Text", "Go", "Res"}) {
      // The whole value has to be asked for: a value already shortened to the limit could never
      // exceed it.
      if (reader.ReadString(section, key, "", profile::ValueLength::kWhole).size() <=
          profile::kMaxValueLength) {
        continue;
      }
      Add(file, at, Severity::kWarning, "text-long",
          Say("текст длиннее 2047 знаков: игра покажет только начало"_cp,
              "the text is longer than 2047 characters: the game shows only its beginning"));
      // One finding is enough for a line, even when several of its keys are too long.
      return;
    }
  }

  void CheckGo(const std::string& go, bool hero, const std::string& file, std::int32_t at,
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
    // Tested before the value is taken apart as a jump, so that the finding can name the exact
    // correction: "#inn" is answered with "*inn".
    if (go.front() == '#') {
      Add(file, at, Severity::kError, "go-hash",
          Say("Go=%1: игра не выполняет переход с #; напишите *%2"_cp,
              "Go=%1: the game does not follow a jump with #; write *%2", {go, go.substr(1)}));
      return;
    }
    const lines::Jump jump = lines::JumpOf(go);
    switch (jump.kind) {
      case lines::Jump::kLine:
        // The limit is tested first because it guards the lookup: present has no element beyond
        // kPlayerLines.
        if (jump.line > module_file::kPlayerLines ||
            !present[static_cast<std::size_t>(jump.line)]) {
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

  // Read as the game's result code reads it: two letters, a number and an optional "|" bound.
  void CheckResult(const std::string& res, const std::string& file, std::int32_t at) {
    const std::string s = Trim(res);
    if (s.empty()) return;
    const std::string code = LeftChars(s, 2);
    if (code != "G+") {
      Add(file, at, Severity::kNote, "res-unknown",
          Say("Res=%1: игра выполняет только G+, этот код ничего не делает"_cp,
              "Res=%1: the game carries out only G+, this code does nothing", {s}));
      return;
    }
    // "G+2|9" gives the bounds 2 and 9, and "G+5" only a lower one. "G+5|" has an empty upper
    // bound and passes like "G+5".
    const std::string rest = s.substr(code.size());
    const bool two = rest.find('|') != std::string::npos;
    const std::string low = two ? LeftOf(rest, "|") : rest;
    const std::string high = two ? RightOf(rest, "|") : std::string();
    if (!IsNumber(low) || (!high.empty() && !IsNumber(high))) {
      Add(file, at, Severity::kWarning, "res-number",
          Say("Res=%1: число не прочесть, золото посчитается иначе; напишите G+5 или G+2|9"_cp,
              "Res=%1: a number cannot be read, the gold comes out otherwise; write G+5 or G+2|9",
              {s}));
      // Bounds that cannot be read as numbers cannot be compared either, so the check ends here.
      return;
    }
    // Equal bounds pass: "G+5|5" names one exact amount.
    if (!high.empty() && TextToInt(low) > TextToInt(high)) {
      Add(file, at, Severity::kWarning, "res-bounds",
          Say("Res=%1: границы наоборот; напишите меньшее число первым"_cp,
              "Res=%1: the bounds are the wrong way round; write the smaller number first", {s}));
    }
  }

  // A picture the game loads, once: what its header tells that loading would refuse. Reported at
  // the picture, for every page that shows it fails alike.
  void CheckPicture(const fs::path& path) {
    if (!picturesChecked_.insert(path.native()).second) return;
    const pictures::HeaderVerdict verdict = pictures::InspectPictureFile(path);
    const std::string file = Relative(path);
    switch (verdict.kind) {
      case pictures::HeaderVerdict::Kind::kFine:
        return;
      case pictures::HeaderVerdict::Kind::kTooLarge:
        // The limit on the total is given in whole millions, and the division drops any remainder.
        Add(file, 0, Severity::kError, "picture-too-large",
            Say("картинка %1 на %2 точек больше, чем игра показывает (до %3 точек по стороне и "
                "%4 млн точек всего): игра покажет ошибку; уменьшите её"_cp,
                "the picture of %1 x %2 pixels is larger than the game shows (up to %3 pixels a "
                "side and %4 million in all): the game shows an error; make it smaller",
                {std::to_string(verdict.width), std::to_string(verdict.height),
                 std::to_string(pictures::kMaxSide),
                 std::to_string(pictures::kMaxPixels / 1'000'000)}));
        return;
      case pictures::HeaderVerdict::Kind::kTooManyScans:
        Add(file, 0, Severity::kError, "picture-scans",
            Say("в JPEG больше %1 проходов: игра покажет ошибку; сохраните картинку без "
                "прогрессивной развёртки"_cp,
                "the JPEG has more than %1 scans: the game shows an error; save it as a baseline "
                "JPEG",
                {std::to_string(pictures::kMaxScans)}));
        return;
      case pictures::HeaderVerdict::Kind::kUnreadable:
        Add(file, 0, Severity::kError, "picture-unreadable",
            Say("картинку не прочесть (%1): игра покажет ошибку; сохраните её заново"_cp,
                "the picture cannot be read (%1): the game shows an error; save it again",
                {verdict.message}));
        return;
    }
  }

  // The default portrait, which every page without a portrait of its own shows, and the pictures
  // of the item catalogue, which the game loads at start.
  void CheckOtherPictures() {
    const Found portrait = Find("\\images\\races\\darkelf\\female\\1.jpg");
    // An absent default portrait is passed over; only a picture that was found is inspected.
    if (portrait.exists) CheckPicture(portrait.path);
    TAllGameItems catalogue{};
    LoadCatalogue(paths::GamePath("\\bases\\items.dat"), catalogue);
    for (const TItem& item : catalogue) {
      // An item that names no image uses 0.bmp. Many items can share one picture, and CheckPicture
      // remembers the paths it has seen, so sharing costs no second look and no second finding.
      const Found picture =
          Find("\\images\\items\\" + (item.Image.empty() ? std::string("0") : item.Image) + ".bmp");
      if (picture.exists) CheckPicture(picture.path);
    }
  }

  // The folders the game reads content from, and the files beside them.
  void CheckLinks() {
    std::error_code error;
    // Covers only the entries directly in the game folder; the content folders are searched in
    // depth below.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
      CheckLink(it->path());
    }
    for (const char* content : {"\\modules", "\\strings", "\\images", "\\bases"}) {
      const fs::path path = paths::GamePath(content);
      // A content folder that is itself a link is not entered: the pass above has already looked
      // at the link.
      if (!fs::is_directory(path, error) || fs::is_symlink(path, error)) continue;
      // Without the option to follow them, the iterator does not enter linked directories, so
      // links that form a circle cannot keep it running. Folders without permission are skipped
      // and do not end the search.
      for (fs::recursive_directory_iterator
               it(path, fs::directory_options::skip_permission_denied, error),
           end;
           !error && it != end; it.increment(error)) {
        CheckLink(it->path());
      }
    }
  }

  void CheckLink(const fs::path& path) {
    std::error_code error;
    // A link whose target stays inside the game folder is no finding.
    if (!fs::is_symlink(path, error) || paths::IsInGameFolder(path)) return;
    // Gives the target as the link stores it, which may be a relative path, and an empty one when
    // the link cannot be read; the finding is added either way.
    const fs::path target = fs::read_symlink(path, error);
    Add(Relative(path), 0, Severity::kError, "link-outside",
        Say("символическая ссылка ведёт за пределы папки игры, на %1: игра по ней не читает; "
            "положите сюда сам файл"_cp,
            "the symbolic link leads out of the game folder, to %1: the game does not read "
            "through it; put the file itself here",
            {paths::Display(target)}));
  }

  void CheckGameTexts() {
    // Two spellings of one name: backslashes for the lookup and forward slashes for the findings,
    // which have to name the file even when it is not there.
    const std::string gameTexts = "\\strings\\" + language_ + "\\game.txt";
    const std::string gameName = "strings/" + language_ + "/game.txt";
    const Found found = Find(gameTexts);
    if (!found.exists) {
      Add(gameName, 0, Severity::kError, "texts-missing",
          Say("нет файла текстов игры: игра покажет сообщение об ошибке при запуске"_cp,
              "no game texts file: the game shows an error message when it starts"));
      return;
    }
    NoteCase(found, gameTexts, gameName, 0);
    CheckEncoding(found.path);
    const std::string file = Relative(found.path);
    const std::vector<std::string> texts = files::LoadLines(found.path);
    // Guards the indexing below: with at least 35 lines, the menu texts and the version text can
    // be taken without further tests.
    if (texts.size() < static_cast<std::size_t>(kVersionText)) {
      Add(file, 0, Severity::kError, "texts-short",
          Say("в файле %1 строк, а игра читает их до %2: меню не откроется; допишите строки"_cp,
              "the file has %1 lines and the game reads up to %2: the menu does not open; add "
              "the lines",
              {IntToText(static_cast<std::int32_t>(texts.size())), IntToText(kVersionText)}));
      return;
    }
    const Found objects = Find("\\strings\\" + language_ + "\\objects.txt");
    // Only the encoding of this file matters here; its absence is not reported.
    if (objects.exists) CheckEncoding(objects.path);
    const Layout& layout = *layout_;
    for (std::int32_t n = kFirstMenuText; n <= kLastMenuText; ++n) {
      const std::string& text = texts[static_cast<std::size_t>(n) - 1];
      // Text 18 is a caption, 19 its explanation, 20 the next caption; the two are measured
      // against different labels.
      const bool caption = (n - kFirstMenuText) % 2 == 0;
      const Layout::Cut cut = caption ? layout.MenuCaption(text) : layout.MenuExplanation(text);
      if (cut.pixels > 0) AddLabelCut(file, n, cut);
    }
    const std::string version = profile::ReadProfileString(settings::File(), "Main", "Version", "");
    // The label joins text 35, a point with a blank, and the version from the settings, so a long
    // version can overflow it as well. The finding is still placed at the text's line in game.txt.
    const Layout::Cut cut =
        layout.VersionLabel(texts[static_cast<std::size_t>(kVersionText) - 1] + ". " + version);
    if (cut.pixels > 0) AddLabelCut(file, kVersionText, cut);
  }

  void AddLabelCut(const std::string& file, std::int32_t line, const Layout::Cut& cut) {
    Add(file, line, Severity::kWarning, "label-cut",
        Say("текст шире своей надписи в меню и обрезан на %1 пикс.; сократите его"_cp,
            "the text is wider than its label in the menu and cut by %1 px; shorten it",
            {IntToText(cut.pixels)}));
  }

  // Names as written are joined to this folder, and findings give their paths relative to it.
  fs::path folder_;
  std::string language_ = "ru";
  bool ru_ = true;
  std::vector<Finding> findings_;
  // Paths of files whose encoding has been dealt with, including modules rejected as UTF-8.
  std::set<std::string> encodingChecked_;
  // The longest text of each page file, by its path. An entry also means that the page's pools
  // have been checked.
  std::map<std::string, std::string> longestPages_;
  // The script line of each encounter with its longest page, gathered by CheckScript in script
  // order and measured in CheckFinds.
  std::vector<std::pair<std::int32_t, std::string>> encounterPages_;
  std::optional<Layout> layout_;
  // Keys made of the file, the line and the name found there, joined by colons.
  std::set<std::string> caseNoted_;
  // Paths of pictures already inspected, whichever check came to them first.
  std::set<std::string> picturesChecked_;
  // Lowered names of the modules with which the script ends; their last pages need no answer that
  // leads on.
  std::set<std::string> finalModules_;
};

}  // namespace

std::vector<Finding> CheckCampaign() {
  // A new Checker for each call, so the folder, the language and the files already seen are not
  // carried over from an earlier check.
  return Checker().Run();
}

}  // namespace check
