#include "editor/PlayScale.h"

namespace play_scale {
namespace {

// Steps()[N] is the colour of a share below kBounds[N - 1], the last one of every playthrough.
constexpr double kBounds[] = {0.1, 0.5, 1.0};

}  // namespace

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps{
      {QColor(0xe0, 0xe0, 0xe0), QString::fromUtf8("ни разу")},
      {QColor(0xff, 0xf3, 0xc4), QString::fromUtf8("меньше 10 %")},
      {QColor(0xff, 0xdc, 0x8c), QString::fromUtf8("10–50 %")},
      {QColor(0xff, 0xb8, 0x5c), QString::fromUtf8("50–99 %")},
      {QColor(0xff, 0x90, 0x28), QString::fromUtf8("каждая игра")},
  };
  return steps;
}

QColor Fill(std::int64_t shown, std::int64_t played) {
  if (shown <= 0 || played <= 0) return Steps().front().fill;
  const double share = static_cast<double>(shown) / static_cast<double>(played);
  std::size_t step = 1;
  for (const double bound : kBounds) {
    if (share < bound) break;
    ++step;
  }
  return Steps()[std::min(step, Steps().size() - 1)].fill;
}

// The sign is kept to its number by a no-break space: a map box breaks its caption at blanks, and
// would leave "%" alone on a line of its own.
QString Share(std::int64_t shown, std::int64_t played) {
  if (shown <= 0 || played <= 0) return QString::fromUtf8("ни разу");
  const std::int64_t percent = shown * 100 / played;
  if (percent == 0) return QString::fromUtf8("меньше 1\u00a0%");
  return QString::number(percent) + QString::fromUtf8("\u00a0%");
}

QString Count(std::int64_t count) {
  QString digits = QString::number(count < 0 ? -count : count);
  for (auto at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QChar(0x00a0));
  return count < 0 ? QStringLiteral("-") + digits : digits;
}

QString Games(std::int64_t count) {
  const std::int64_t tens = count % 100;
  const std::int64_t ones = count % 10;
  const char* word = "игр";
  if (ones == 1 && tens != 11) {
    word = "игру";
  } else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) {
    word = "игры";
  }
  return Count(count) + QChar(0x00a0) + QString::fromUtf8(word);
}

}  // namespace play_scale
