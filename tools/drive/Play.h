#pragma once

#include <QObject>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/Services.h"
#include "shell/Program.h"

// The game in a terminal, for a machine without a display: the shown screen is drawn as text
// after every key, and keys are read from the terminal in raw mode, or one key name per line when
// the input is not a terminal.
class Player : public QObject {
  Q_OBJECT

 public:
  Player(std::istream& input, std::ostream& output);
  ~Player() override;

  void Begin();

 private:
  class TerminalServices;
  class RawTerminal;

  void Step();
  // A virtual-key code, or none when the player ends the game.
  std::optional<std::uint16_t> ReadKey();
  std::optional<std::uint16_t> ReadRawKey();
  std::optional<std::uint16_t> ReadNamedKey();
  void Draw();
  void End();

  std::istream& input_;
  std::ostream& output_;
  std::unique_ptr<TerminalServices> services_;
  std::unique_ptr<RawTerminal> raw_;
  ProgramWindows windows_;
  bool ended_ = false;
};
