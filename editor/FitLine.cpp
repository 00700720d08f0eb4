/*
 * Turns the checks' measurements into a worded verdict on a page's text or an answer, and puts
 * that verdict on a label. Both verdicts cut the text to the length the game reads, then ask the
 * layout whether it overflows; when it does not, a second measurement tells how much room is
 * taken. Strings stay cp1251 until Show converts them for the label.
 */
#include "editor/FitLine.h"

#include <QLabel>

#include "check/Layout.h"
#include "engine/LineRules.h"
#include "platform/Cp1251.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace fit_line {
namespace {

// The game reads a text's first characters only, and the checks measure those.
std::string AsRead(const std::string& text) {
  return text.substr(0, profile::kMaxValueLength);
}

}  // namespace

// The last digit picks the form, except that remainders 11 to 14 of the hundred take the last one:
// 21 gives "21 строка" and 3 gives "3 строки", while 112 leaves 12 in tens and gives "112 строк".
std::string Counted(int count, std::string_view one, std::string_view few, std::string_view many) {
  const int tens = count % 100;
  const int units = count % 10;
  std::string_view word = many;
  if (tens < 11 || tens > 14) {
    if (units == 1) word = one;
    if (units >= 2 && units <= 4) word = few;
  }
  return IntToText(count) + " " + std::string(word);
}

Verdict OfPage(const check::Layout& layout, const std::string& text) {
  const std::string shown = lines::ShownText(AsRead(text));
  const check::Layout::Cut cut = layout.StoryText(shown);
  if (cut.pixels > 0) {
    return {std::string("Не помещается: на "_cp) +
                Counted(cut.lines, "строку"_cp, "строки"_cp, "строк"_cp) +
                std::string(" больше страницы"_cp),
            false};
  }
  const check::Layout::Fill fill = layout.StoryFill(shown);
  return {std::string("Помещается: "_cp) +
              Counted(fill.lines, "строка"_cp, "строки"_cp, "строк"_cp) + " " +
              std::string("из"_cp) + " " + IntToText(fill.pageLines),
          true};
}

Verdict OfAnswer(const check::Layout& layout, int number, const std::string& text) {
  const std::string caption = lines::AnswerCaption(number, AsRead(text));
  const check::Layout::Cut cut = layout.Answer(caption);
  if (cut.pixels > 0) {
    return {
        std::string("Ответ шире панели на "_cp) + IntToText(cut.pixels) + std::string(" пикс."_cp),
        false};
  }
  const check::Layout::Width width = layout.AnswerWidth(caption);
  return {std::string("Помещается: ответ занимает "_cp) + IntToText(width.pixels) +
              std::string(" пикс. из "_cp) + IntToText(width.panel),
          true};
}

void Show(QLabel& label, const Verdict& verdict) {
  label.setText(cp1251::ToUnicode(verdict.text));
  // The empty style sheet takes the red off again once the text fits.
  label.setStyleSheet(verdict.fits ? QString() : QStringLiteral("color: #c00000;"));
}

}  // namespace fit_line
