#pragma once

#include <string>
#include <string_view>

class QLabel;

namespace check {
class Layout;
}

// What the line under a text says while the author types it: whether the text fits where the
// game shows it, measured with the game's fonts by the checks' own layout.
namespace fit_line {

struct Verdict {
  std::string text;  // cp1251
  bool fits = true;
};

// A line's text as the module holds it, "|" for each line break, on the story page:
// "Помещается: 7 строк из 14" or "Не помещается: на 3 строки больше страницы".
Verdict OfPage(const check::Layout& layout, const std::string& text);
// A hero's answer, number Number (1 to 5), on its one-line panel: "Помещается: ответ занимает
// 420 пикс. из 798" or "Ответ шире панели на 40 пикс.".
Verdict OfAnswer(const check::Layout& layout, int number, const std::string& text);

// Label shows Verdict, in red when the text does not fit.
void Show(QLabel& label, const Verdict& verdict);

// The count and its word as the count asks for it: "1 строка", "3 строки", "7 строк"; the three
// forms are cp1251, in the grammatical case the sentence needs.
std::string Counted(int count, std::string_view one, std::string_view few, std::string_view many);

}  // namespace fit_line
