/*
 * Looks at the campaign's files as files: the bytes of texts, the headers of pictures, the gold
 * and rubies of the catalogue, and symbolic links. Each check reports through Add, with its text
 * given to Say in both languages. encodingChecked_ and picturesChecked_ remember the paths already
 * seen, so several checks may ask about one file and it is still examined once. CheckCatalogue
 * reads firstGoldResult_ and firstEncounter_, so it has to run after the checks that set them.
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

std::string Checker::NotTextSaying(unsigned char code, const std::string& hex,
                                   Reading reading) const {
  // The way of reading matters only for a byte 00; any other byte gets the same message in both.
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

void Checker::CheckEncoding(const fs::path& path, Reading reading) {
  // Only looks the path up, to save reading the file again; the overload below marks it. A file
  // that cannot be read therefore stays unmarked and gives no finding here.
  if (encodingChecked_.count(path.native()) > 0) return;
  try {
    const std::string bytes = files::ReadAll(path);
    CheckEncoding(path, bytes, ScanBytes(bytes, false).suspicious, reading);
  } catch (...) {
  }
}

void Checker::CheckEncoding(const fs::path& path, const std::string& bytes, bool suspicious,
                            Reading reading) {
  // The first call for a path decides: a later one with another Reading does nothing, so the
  // message about a byte 00 follows the first caller's reading.
  if (!encodingChecked_.insert(path.native()).second) return;
  if (!suspicious && !bytes.starts_with(cp1251::kUtf8Bom)) return;
  const std::string file = Relative(path);
  if (bytes.starts_with(cp1251::kUtf8Bom)) {
    Add(file, 1, Severity::kWarning, "utf8",
        Say("файл записан в UTF-8 (с меткой BOM): игра покажет кракозябры; сохраните его в "
            "кодировке Windows-1251"_cp,
            "the file is UTF-8 (with a BOM): the game shows garbled letters; save it as "
            "Windows-1251"));
    return;
  }
  // One finding of each kind is enough for a file, at the first line that has it; the two flags
  // are separate, so a file can get both.
  bool notTextSeen = false;
  bool utf8Seen = false;
  std::int32_t lineNumber = 1;
  std::size_t start = 0;
  // Runs one step past the last byte, so that a last line without a line end is checked too: for
  // "ab" the line is taken at i = 2.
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
        // The high four bits give the first digit and the low four the second: 0x1F becomes "1F".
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
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    ++lineNumber;
    start = i + 1;
  }
}

// Counts line ends just as CheckEncoding does, so that the line numbers of both agree. With
// headers false the map stays empty and only suspicious is worked out.
Checker::Scan Checker::ScanBytes(std::string_view bytes, bool headers) {
  Scan scan;
  std::int32_t line = 1;
  bool lineStart = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\n' || byte == '\r') {
      if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++line;
      lineStart = true;
      continue;
    }
    if (byte >= 0x80) {
      if (!scan.suspicious && cp1251::Utf8SequenceAt(bytes, i) > 0) scan.suspicious = true;
    } else if (IsNotText(byte)) {
      scan.suspicious = true;
    }
    // Blanks leave lineStart set, so "  [A]" is a header, while in "x [A]" the x clears it and the
    // bracket is passed over.
    if (!lineStart || byte == ' ' || byte == '\t') continue;
    lineStart = false;
    if (!headers || byte != '[') continue;
    // Stopping at a line end as well keeps an unclosed "[A" from being closed by a bracket on a
    // later line.
    const std::size_t close = bytes.find_first_of("]\r\n", i);
    if (close == std::string_view::npos || bytes[close] != ']') continue;
    scan.headers.emplace(cp1251::Lowered(Trim(bytes.substr(i + 1, close - i - 1))), line);
  }
  return scan;
}

void Checker::CheckPicture(const fs::path& path) {
  if (!picturesChecked_.insert(path.native()).second) return;
  const pictures::HeaderVerdict verdict = pictures::InspectPictureFile(path);
  const std::string file = Relative(path);
  switch (verdict.kind) {
    case pictures::HeaderVerdict::Kind::kFine:
      return;
    case pictures::HeaderVerdict::Kind::kTooLarge:
      // The limit on all pixels is told in whole millions: the integer division drops any
      // remainder.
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

void Checker::CheckOtherPictures() {
  const Found portrait = Find(GameFolder::DefaultPortraitName());
  // A portrait or item picture that does not exist is passed over without a finding here.
  if (portrait.exists) CheckPicture(portrait.path);
  TAllGameItems catalogue{};
  LoadCatalogue(game_.CataloguePath(), catalogue);
  for (const TItem& item : catalogue) {
    // An item without an Image is looked up under the name "0"; several such items cost one
    // inspection, since CheckPicture remembers the path.
    const Found picture =
        Find(GameFolder::ItemPictureName(item.Image.empty() ? std::string("0") : item.Image));
    if (picture.exists) CheckPicture(picture.path);
  }
}

void Checker::CheckCatalogue() {
  // A result is named before an encounter as the source of gold. When both are empty nothing is
  // given at all, so returning here skips the ruby check rightly too.
  const std::string& gold = firstGoldResult_.empty() ? firstEncounter_ : firstGoldResult_;
  if (gold.empty()) return;
  const Found found = Find(GameFolder::CatalogueName());
  // A catalogue that does not exist is checked as an empty one rather than skipped, and the
  // findings name the path where it was looked for.
  TAllGameItems catalogue{};
  if (found.exists) LoadCatalogue(found.path, catalogue);
  const std::string file = Relative(found.path);
  if (!KeepsKind(catalogue, kGoldItem)) {
    Add(file, 0, Severity::kWarning, "item-missing",
        Say("в каталоге нет золота (раздела [1] с Name и ID=1): золото, которое даёт %1, в "
            "рюкзак не попадёт; добавьте раздел"_cp,
            "the catalogue has no gold (a section [1] with Name and ID=1): the gold that %1 "
            "gives does not reach the backpack; add the section",
            {gold}));
  }
  // Only encounters count as a source of rubies, so a campaign whose gold comes from results alone
  // is not asked for them.
  if (!firstEncounter_.empty() && !KeepsKind(catalogue, kRubyItem)) {
    Add(file, 0, Severity::kWarning, "item-missing",
        Say("в каталоге нет рубинов (раздела [2] с Name и ID=2): рубины, которые даёт %1, в "
            "рюкзак не попадут; добавьте раздел"_cp,
            "the catalogue has no rubies (a section [2] with Name and ID=2): the rubies that %1 "
            "gives do not reach the backpack; add the section",
            {firstEncounter_}));
  }
}

void Checker::CheckLinks() {
  std::error_code error;
  // This sweep goes one level deep and takes in links lying directly in the game folder; the
  // content folders are walked in depth below. An error ends a sweep quietly instead of throwing.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    CheckLink(it->path());
  }
  for (const std::string_view content : {GameFolder::kModulesFolder, GameFolder::kStringsFolder,
                                         GameFolder::kImagesFolder, GameFolder::kBasesFolder}) {
    const fs::path path = game_.Path(content);
    // A content folder that is itself a link is not walked, and the recursive iterator does not
    // enter linked folders by default, so a link back to a parent cannot make it go round.
    if (!fs::is_directory(path, error) || fs::is_symlink(path, error)) continue;
    for (fs::recursive_directory_iterator
             it(path, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
      CheckLink(it->path());
    }
  }
}

void Checker::CheckLink(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error) || game_.Contains(path)) return;
  // Gives the target as the link has it written, so a relative one is shown relative, not
  // resolved.
  const fs::path target = fs::read_symlink(path, error);
  Add(Relative(path), 0, Severity::kError, "link-outside",
      Say("символическая ссылка ведёт за пределы папки игры, на %1: игра по ней не читает; "
          "положите сюда сам файл"_cp,
          "the symbolic link leads out of the game folder, to %1: the game does not read "
          "through it; put the file itself here",
          {paths::Display(target)}));
}

}  // namespace check
