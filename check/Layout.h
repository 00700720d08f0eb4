#pragma once

#include <QFont>
#include <QFontMetrics>
#include <array>
#include <string>
#include <string_view>

// How much of a text the game's frames cut off, measured with the frames' fonts and sizes that the
// game sizes them to (engine/PageFrames.h). Needs a QGuiApplication, as every font does.
namespace check {

class Layout {
 public:
  Layout();

  struct Cut {
    int pixels = 0;  // 0 when the text fits
    int lines = 0;   // the lines of a wrapped text that fall below the frame
    // A word wider than the frame is not broken: the label cuts it off at the right edge.
    int side = 0;      // how far the widest line runs past that edge
    std::string word;  // the widest word, where it is too wide
  };

  // A page's text as the story view shows it (bars already turned into CR LF). A text shaped once
  // is not shaped again for as long as the program runs, by any layout: the checks after a change
  // measure only the texts it changed, and the campaign's and the module's checks share them.
  Cut StoryText(const std::string& shown) const;
  // An answer's caption, "N. " and its text, on its one-line panel; kept as the pages' are.
  Cut Answer(const std::string& caption) const;

  // The lines a page's text takes and the lines the story view holds.
  struct Fill {
    int lines = 0;
    int pageLines = 0;
  };
  Fill StoryFill(const std::string& shown) const;
  // The width of an answer's caption and of its panel, in pixels.
  struct Width {
    int pixels = 0;
    int panel = 0;
  };
  Width AnswerWidth(const std::string& caption) const;

  // The longest start of a text that its frame shows whole, ending before a blank or a line
  // break where it has one: what a player reads of a text that does not fit.
  std::size_t StoryShownLength(const std::string& shown) const;
  std::size_t AnswerShownLength(const std::string& caption) const;
  Cut MenuCaption(const std::string& text) const;
  Cut MenuExplanation(const std::string& text) const;
  // The version label grows with its text, up to the edge of the menu.
  Cut VersionLabel(const std::string& text) const;

 private:
  bool StoryMayNotFit(const std::string& shown) const;
  bool AnswerMayNotFit(const std::string& caption) const;
  Cut ShapedStoryText(const std::string& shown) const;
  Cut ShapedAnswer(const std::string& caption) const;

  // The advance of each of the 256 characters of the code page, so that a text far from its
  // frame's edge is passed without being shaped: shaping every text of a campaign would cost many
  // times its reading.
  struct Advances {
    explicit Advances(const QFont& font);
    double Width(std::string_view text) const;
    std::array<double, 256> width{};
  };

  QFontMetrics story_;
  QFontMetrics answer_;
  QFontMetrics caption_;
  QFontMetrics explanation_;
  QFontMetrics version_;
  Advances storyAdvances_;
  Advances answerAdvances_;
};

}  // namespace check
