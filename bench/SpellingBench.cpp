// The author's desk: the Russian dictionary read at its first need, a page of text checked as the
// author types it, and 251 rows through the clipboard in both of its forms.
#include <benchmark/benchmark.h>

#include <QString>
#include <string>
#include <vector>

#include "check/Spelling.h"
#include "editor/RowsText.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"

namespace {

// The braces and bars are the markup of a module's texts, and the last word, превет, is misspelt,
// so the page is not all dictionary words.
const QString kPage = QString::fromUtf8(
    "У ворот Бранноха дремлет стражник в {потёртом|помятом} шлеме. Завидев тебя, он поднимает "
    "копьё.|- Стой! Кто такая и куда путь держишь? Работы в городе нет, а вот мельник Гаврила "
    "платит за любую помощь. Мельница за Тёмным лесом, по старой дороге. Держись тропы и не "
    "сворачивай в чащу: говорят, там живёт ведьма, и купцы оставили для смельчаков превет.");

void BM_RussianDictionaryRead(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew on each pass, so the reading of both files is timed every time; the shared
    // Dictionary::Russian() would be read only once.
    const spelling::Dictionary dictionary("/usr/share/hunspell/ru_RU.aff",
                                          "/usr/share/hunspell/ru_RU.dic", "/nonexistent");
    benchmark::DoNotOptimize(dictionary.Loaded());
  }
}
BENCHMARK(BM_RussianDictionaryRead)->Unit(benchmark::kMillisecond);

// As the highlighter checks a line's text after each key.
void BM_UnknownWordsOfAPage(benchmark::State& state) {
  // Fetched before the loop, so that a first read of the dictionary is not charged to the check.
  const spelling::Dictionary& dictionary = spelling::Dictionary::Russian();
  for (auto _ : state) benchmark::DoNotOptimize(dictionary.Unknown(kPage));
}
BENCHMARK(BM_UnknownWordsOfAPage)->Unit(benchmark::kMicrosecond);

std::vector<ModuleTable::Row> FullModule() {
  // A tab, quotes and a backslash before an n: characters that a tab-separated or escaped form has
  // to carry through unchanged.
  const std::string text = cp1251::FromUnicode(kPage) + "\t\"C:\\new\"";
  std::vector<ModuleTable::Row> rows;
  for (int line = 1; line <= 251; ++line) {
    // Row 1 leads to 2 and so on; row 251 names 252, which is not among the rows, but nothing here
    // follows it.
    rows.push_back({std::to_string(line), "NPC", text, std::to_string(line + 1), "G+1|2"});
  }
  return rows;
}

void BM_RowsOnTheClipboard(benchmark::State& state) {
  const std::vector<ModuleTable::Row> rows = FullModule();
  for (auto _ : state) {
    // One pass is a whole copy: both forms together, the spreadsheet's with its conversion to
    // Unicode.
    benchmark::DoNotOptimize(rows_text::Encode(rows, rows_text::Form::kEditor));
    benchmark::DoNotOptimize(
        cp1251::ToUnicode(rows_text::Encode(rows, rows_text::Form::kSpreadsheet)));
  }
}
BENCHMARK(BM_RowsOnTheClipboard)->Unit(benchmark::kMicrosecond);

void BM_RowsFromASpreadsheet(benchmark::State& state) {
  // Encoded once, outside the timing; the loop measures the way back, from Unicode to Windows-1251
  // and then into rows.
  const QString text =
      cp1251::ToUnicode(rows_text::Encode(FullModule(), rows_text::Form::kSpreadsheet));
  for (auto _ : state) benchmark::DoNotOptimize(rows_text::Decode(cp1251::FromUnicode(text)));
}
BENCHMARK(BM_RowsFromASpreadsheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
