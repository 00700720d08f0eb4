#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/Services.h"
#include "tools/program/Program.h"

// The game in a terminal, for a machine without a display: the shown screen is drawn as text
// after every key. From a terminal in raw mode, keys arrive while the event loop runs, so that the
// game's timers work on the clock and the screen is drawn again when it changes or the terminal is
// resized. When the input is not a terminal it is one key name per line, read one at a time, and
// "tick" stands for the story's hint timer firing once.
class Player : public QObject {
  Q_OBJECT

 public:
  // Redraw: the whole screen drawn again in place, as the terminal game once did, instead of the
  // pages following one another down the terminal.
  Player(std::istream& input, std::ostream& output, bool redraw = false);
  ~Player() override;

  void Begin();

 private:
  class TerminalServices;
  class RawTerminal;

  void Step();
  void Press(std::uint16_t key);
  void ReadRawKeys();
  void DrawIfChanged();
  // A virtual-key code, kTick, kQuit for q, or none when the input has ended.
  std::optional<std::uint16_t> ReadNamedKey();
  void Draw();
  // The player's q: the end, unless the game, which could not be saved, is kept on the player's
  // word.
  void Quit();
  void End();
  // The answer typed to a question of Count answers, from 0; the last at the end of the input.
  std::size_t ReadChoice(std::size_t count);

  std::istream& input_;
  std::ostream& output_;
  std::unique_ptr<TerminalServices> services_;
  std::unique_ptr<RawTerminal> raw_;
  std::unique_ptr<QSocketNotifier> keys_;
  QTimer watch_;
  std::string pending_;
  QString drawn_;
  int drawnWidth_ = 0;
  bool redraw_ = false;
  ProgramWindows windows_;
  bool ended_ = false;
};
