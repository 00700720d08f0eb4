/*
 * Measures texts in pixels against the areas they are drawn in and warns where they are cut: the
 * menu's captions, explanations and version label, and a module's story texts and answers. Layout
 * hands back a Cut, and the Add methods turn its numbers into messages. CheckGameTexts goes
 * through layout_, so that pointer has to be set before the call, while CheckModuleLayout is given
 * its layout.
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

// Filters for itself: a cut with nothing lost at the side adds no message, so callers pass on the
// Cut they have without testing it.
void Checker::AddWordCut(const std::string& file, std::int32_t line, const Layout::Cut& cut) {
  if (cut.side <= 0) return;
  Add(file, line, Severity::kWarning, "word-cut",
      Say("слово %1 шире поля и обрезано справа на %2 пикс.; разбейте или сократите его"_cp,
          "the word %1 is wider than the text area and cut off at the right by %2 px; break or "
          "shorten it",
          {Quoted(WordBeginning(cut.word)), IntToText(cut.side)}));
}

// Does not look at the amount, unlike AddWordCut, so the caller must first make sure that pixels
// is above zero.
void Checker::AddAnswerCut(const std::string& file, std::int32_t line, int pixels) {
  Add(file, line, Severity::kWarning, "answer-cut",
      Say("ответ шире своей строки и обрезан на %1 пикс.; сократите его"_cp,
          "the answer is wider than its panel and cut by %1 px; shorten it", {IntToText(pixels)}));
}

void Checker::CheckGameTexts() {
  const std::string gameTexts = GameFolder::StringsName(language_, texts::kGameTextsFile);
  const std::string gameName = "strings/" + language_ + "/" + std::string(texts::kGameTextsFile);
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
  const std::vector<std::string> lines = files::LoadLines(found.path);
  // Text numbers count from 1 and the vector from 0, so this test makes index kVersionText - 1
  // valid. The menu loop below indexes without a test of its own and relies on kLastMenuText not
  // lying beyond kVersionText.
  if (lines.size() < static_cast<std::size_t>(texts::kVersionText)) {
    Add(file, 0, Severity::kError, "texts-short",
        Say("в файле %1 строк, а игра читает их до %2: меню не откроется; допишите строки"_cp,
            "the file has %1 lines and the game reads up to %2: the menu does not open; add "
            "the lines",
            {IntToText(static_cast<std::int32_t>(lines.size())), IntToText(texts::kVersionText)}));
    return;
  }
  const Found objects = Find(GameFolder::StringsName(language_, texts::kObjectTextsFile));
  if (objects.exists) CheckEncoding(objects.path);
  const Layout& layout = *layout_;
  for (std::int32_t n = texts::kFirstMenuText; n <= texts::kLastMenuText; ++n) {
    const std::string& text = lines[static_cast<std::size_t>(n) - 1];
    // Captions and explanations alternate: offsets 0, 2 and 4 from kFirstMenuText are captions, 1,
    // 3 and 5 explanations.
    const bool caption = (n - texts::kFirstMenuText) % 2 == 0;
    const Layout::Cut cut = caption ? layout.MenuCaption(text) : layout.MenuExplanation(text);
    if (cut.pixels > 0) AddLabelCut(file, n, cut);
  }
  const std::string version =
      profile::ReadProfileString(game_.SettingsPath(), settings::kVersion.section,
                                 settings::kVersion.key, settings::kVersion.missing);
  // The label is joined before it is measured, as neither part alone gives its width: a text
  // "Version" and a setting "1.0" make "Version. 1.0".
  const Layout::Cut cut = layout.VersionLabel(
      lines[static_cast<std::size_t>(texts::kVersionText) - 1] + ". " + version);
  if (cut.pixels > 0) AddLabelCut(file, texts::kVersionText, cut);
}

void Checker::AddLabelCut(const std::string& file, std::int32_t line, const Layout::Cut& cut) {
  Add(file, line, Severity::kWarning, "label-cut",
      Say("текст шире своей надписи в меню и обрезан на %1 пикс.; сократите его"_cp,
          "the text is wider than its label in the menu and cut by %1 px; shorten it",
          {IntToText(cut.pixels)}));
}

void Checker::CheckModuleLayout(const ModuleRead& module, const Layout& layout) {
  // Keyed by the answer's own row, so an answer met from several text lines is reported once, with
  // its largest cut. For the page at row 4, answer 2 is stored under row 6. The map also puts the
  // warnings in row order.
  std::map<std::int32_t, int> widestAnswer;
  for (std::int32_t k = 1; k <= module_file::kPlayerLines; ++k) {
    if (!module.present[static_cast<std::size_t>(k)]) continue;
    const std::int32_t row = k - 1;
    const bool hero = module.IsHero(row);
    if (!hero || !module.table.Cell(ModuleTable::kText, row).empty()) {
      const Layout::Cut cut = layout.StoryText(lines::ShownText(module.table, row));
      if (cut.pixels > 0 && !hero) {
        Add(module.file, module.LineOf(row), Severity::kWarning, "text-cut",
            Say("текст не помещается в поле и обрезан на %1 пикс. (строк: %2); сократите его"_cp,
                "the text does not fit its area and is cut by %1 px (%2 lines); shorten it",
                {IntToText(cut.pixels), IntToText(cut.lines)}));
      }
      // Stands outside the test of cut.pixels because a page can fit its area as a whole and still
      // hold one word that is too wide.
      if (!hero) AddWordCut(module.file, module.LineOf(row), cut);
    }
    if (hero) continue;
    const std::array<std::string, lines::kAnswers> captions =
        lines::AnswerCaptions(module.table, row);
    for (int n = 1; n <= lines::kAnswers; ++n) {
      const std::string& caption = captions[static_cast<std::size_t>(n) - 1];
      if (caption.empty()) continue;
      const Layout::Cut cut = layout.Answer(caption);
      if (cut.pixels <= 0) continue;
      int& widest = widestAnswer[row + n];
      widest = std::max(widest, cut.pixels);
    }
  }
  for (const auto& [row, pixels] : widestAnswer)
    AddAnswerCut(module.file, module.LineOf(row), pixels);
}
}  // namespace check
