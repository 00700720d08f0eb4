#include "check/Layout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/PageFrames.h"
#include "graphics/FontSubstitutes.h"
#include "platform/Cp1251.h"

namespace check {
namespace {

// The frames the game sizes its labels to.
namespace frames = page_frames;

// The game's own substitutes, so that Georgia measures as the serif face it is drawn with.
QFont FormFont(int pixelHeight) {
  InstallFontSubstitutes();
  QFont font(QString::fromLatin1(page_frames::kFontFamily));
  font.setBold(true);
  font.setPixelSize(pixelHeight);
  return font;
}

// Qt breaks lines at LF alone, as the game's caption label does after dropping the CR.
QString Shown(const std::string& text) {
  return cp1251::ToUnicodeLines(text);
}

Layout::Cut WidthCut(const QFontMetrics& metrics, const std::string& text, int width) {
  const int advance = metrics.horizontalAdvance(Shown(text));
  Layout::Cut cut;
  if (advance > width) cut.pixels = advance - width;
  return cut;
}

// Kerning and shaping make a text at most a little narrower or wider than its advances add up to;
// a text that fits with this much to spare fits whatever they do.
constexpr double kSafety = 1.05;

// The lines a greedy wrap at blanks gives with every width made larger by the safety factor: at
// least as many as the label's wrap, which may also break after dashes and hyphens.
int PessimisticLines(std::string_view text, double width, const std::array<double, 256>& advance) {
  int lines = 0;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = text.find('\n', at);
    std::string_view paragraph = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    ++lines;
    double line = 0;
    double word = 0;
    bool lineHasWord = false;
    const double blank = advance[' '] * kSafety;
    const auto endWord = [&] {
      if (word == 0) return;
      if (!lineHasWord) {
        line = word;
        lineHasWord = true;
      } else if (line + blank + word <= width) {
        line += blank + word;
      } else {
        ++lines;
        line = word;
      }
      word = 0;
    };
    for (const char c : paragraph) {
      if (c == ' ') {
        endWord();
      } else {
        word += advance[static_cast<unsigned char>(c)] * kSafety;
      }
    }
    endWord();
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

// The widest word of Text by the advances (words are separated by blanks and line breaks), with
// its width made larger by the safety factor.
std::pair<std::string_view, double> WidestWord(std::string_view text,
                                               const std::array<double, 256>& advance) {
  std::pair<std::string_view, double> widest;
  std::size_t start = 0;
  double width = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() || text[i] == ' ' || text[i] == '\r' || text[i] == '\n';
    if (!end) {
      width += advance[static_cast<unsigned char>(text[i])] * kSafety;
      continue;
    }
    if (width > widest.second) widest = {text.substr(start, i - start), width};
    start = i + 1;
    width = 0;
  }
  return widest;
}

// The longest start of Text for which Fits holds, found by halving: the cut is at the last blank
// or line break before the first character that does not fit, or at that character when the
// text has none before it.
template <typename Fits>
std::size_t LongestFitting(const std::string& text, const Fits& fits) {
  if (fits(text)) return text.size();
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low + 1 < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (fits(text.substr(0, middle))) {
      low = middle;
    } else {
      high = middle;
    }
  }
  const std::size_t blank = text.find_last_of(" \r\n", low);
  if (blank == std::string::npos || blank == 0 || low == text.size()) return low;
  return text.find_last_not_of(" \r\n", blank) + 1;
}

// The texts shaped so far and what their frames cut of them, by frame and text, for every thread;
// forgotten all at once when they grow past kMeasuredBytes, which a campaign of fifty full
// modules of 2,000-character texts stays under.
class Measured {
 public:
  enum Frame : char { kStory = 's', kAnswer = 'a' };
  static constexpr std::size_t kMeasuredBytes = 64 << 20;

  template <typename Measure>
  Layout::Cut Of(Frame frame, const std::string& text, const Measure& measure) {
    std::string key;
    key.reserve(text.size() + 1);
    key += static_cast<char>(frame);
    key += text;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (const auto found = cuts_.find(key); found != cuts_.end()) return found->second;
    }
    const Layout::Cut cut = measure();
    const std::lock_guard<std::mutex> hold(lock_);
    if (bytes_ + key.size() > kMeasuredBytes) {
      cuts_.clear();
      bytes_ = 0;
    }
    bytes_ += key.size() + cut.word.size();
    cuts_.emplace(std::move(key), cut);
    return cut;
  }

 private:
  std::mutex lock_;
  std::unordered_map<std::string, Layout::Cut> cuts_;
  std::size_t bytes_ = 0;
};

Measured& Shaped() {
  static Measured measured;
  return measured;
}

}  // namespace

Layout::Advances::Advances(const QFont& font) {
  const QFontMetricsF exact(font);
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    width[static_cast<std::size_t>(byte)] =
        exact.horizontalAdvance(cp1251::ToUnicode(std::string_view(&c, 1)));
  }
}

double Layout::Advances::Width(std::string_view text) const {
  double sum = 0;
  for (const char c : text) sum += width[static_cast<unsigned char>(c)];
  return sum;
}

Layout::Layout()
    : story_(FormFont(frames::kStory.fontHeight)),
      answer_(FormFont(frames::kAnswer.fontHeight)),
      caption_(FormFont(frames::kMenuCaption.fontHeight)),
      explanation_(FormFont(frames::kMenuExplanation.fontHeight)),
      version_(QGuiApplication::font()),
      storyAdvances_(FormFont(frames::kStory.fontHeight)),
      answerAdvances_(FormFont(frames::kAnswer.fontHeight)) {}

// Whether a text might not fit its page, too tall or with a word too wide, by the advances.
bool Layout::StoryMayNotFit(const std::string& shown) const {
  if (shown.empty()) return false;
  const int spacing = std::max(1, story_.lineSpacing());
  return PessimisticLines(shown, frames::kStory.width, storyAdvances_.width) >
             frames::kStory.height / spacing ||
         WidestWord(shown, storyAdvances_.width).second > frames::kStory.width;
}

bool Layout::AnswerMayNotFit(const std::string& caption) const {
  return answerAdvances_.Width(caption) * kSafety >= frames::kAnswer.width;
}

Layout::Cut Layout::StoryText(const std::string& shown) const {
  if (!StoryMayNotFit(shown)) return {};
  return Shaped().Of(Measured::kStory, shown, [&] { return ShapedStoryText(shown); });
}

Layout::Cut Layout::ShapedStoryText(const std::string& shown) const {
  const int spacing = std::max(1, story_.lineSpacing());
  const std::string_view word = WidestWord(shown, storyAdvances_.width).first;
  const QRect needed =
      story_.boundingRect(QRect(0, 0, frames::kStory.width, 1 << 20),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Shown(shown));
  Cut cut;
  if (needed.height() > frames::kStory.height) {
    cut.pixels = needed.height() - frames::kStory.height;
    cut.lines = (cut.pixels + spacing - 1) / spacing;
  }
  if (needed.width() > frames::kStory.width) {
    cut.side = needed.width() - frames::kStory.width;
    cut.word = std::string(word);
  }
  return cut;
}

Layout::Cut Layout::Answer(const std::string& caption) const {
  if (!AnswerMayNotFit(caption)) return {};
  return Shaped().Of(Measured::kAnswer, caption, [&] { return ShapedAnswer(caption); });
}

Layout::Cut Layout::ShapedAnswer(const std::string& caption) const {
  return WidthCut(answer_, caption, frames::kAnswer.width);
}

Layout::Fill Layout::StoryFill(const std::string& shown) const {
  const int spacing = std::max(1, story_.lineSpacing());
  Fill fill{0, frames::kStory.height / spacing};
  if (shown.empty()) return fill;
  const QRect needed =
      story_.boundingRect(QRect(0, 0, frames::kStory.width, 1 << 20),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Shown(shown));
  fill.lines = (needed.height() + spacing / 2) / spacing;
  return fill;
}

Layout::Width Layout::AnswerWidth(const std::string& caption) const {
  return {answer_.horizontalAdvance(Shown(caption)), frames::kAnswer.width};
}

std::size_t Layout::StoryShownLength(const std::string& shown) const {
  // The starts tried are not kept: none of them is a text of the campaign.
  return LongestFitting(shown, [this](const std::string& text) {
    return !StoryMayNotFit(text) || ShapedStoryText(text).pixels == 0;
  });
}

std::size_t Layout::AnswerShownLength(const std::string& caption) const {
  return LongestFitting(caption, [this](const std::string& text) {
    return !AnswerMayNotFit(text) || ShapedAnswer(text).pixels == 0;
  });
}

Layout::Cut Layout::MenuCaption(const std::string& text) const {
  return WidthCut(caption_, text, frames::kMenuCaption.width);
}

Layout::Cut Layout::MenuExplanation(const std::string& text) const {
  return WidthCut(explanation_, text, frames::kMenuExplanation.width);
}

Layout::Cut Layout::VersionLabel(const std::string& text) const {
  return WidthCut(version_, text, frames::kVersionWidth);
}

}  // namespace check
