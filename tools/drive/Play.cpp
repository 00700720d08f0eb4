#include "tools/drive/Play.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <string>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/KeyCodes.h"
#include "platform/VirtualKeys.h"
#include "shell/untCMain.h"
#include "tools/drive/ScreenText.h"

// Boxes become lines under the screen they came with, so that clearing the terminal for the next
// drawing does not hide them; file dialogs are not offered.
class Player::TerminalServices : public Services {
 public:
  explicit TerminalServices(Player& player) : player_(player) {}
  void ShowMessage(const std::string& text) override { Say(text); }
  void ShowError(const std::string& text) override { Say(text); }
  void EndProgram(int) override { player_.End(); }

  // The lines said since the last drawing, taken by the next one.
  std::string TakeSaid() { return std::exchange(said_, {}); }

 private:
  void Say(const std::string& text) {
    said_ += "! " + cp1251::ToUnicode(text).toStdString() + "\n";
  }
  Player& player_;
  std::string said_;
};

// The terminal without line editing or echo, put back as it was at the end.
class Player::RawTerminal {
 public:
  RawTerminal() {
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

namespace {

std::optional<unsigned char> ReadByte(int waitMs) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (waitMs >= 0 && ::poll(&input, 1, waitMs) <= 0) return std::nullopt;
  unsigned char byte = 0;
  if (::read(STDIN_FILENO, &byte, 1) != 1) return std::nullopt;
  return byte;
}

}  // namespace

Player::Player(std::istream& input, std::ostream& output)
    : input_(input), output_(output), services_(std::make_unique<TerminalServices>(*this)) {
  InstallServices(services_.get());
  if (::isatty(STDIN_FILENO)) raw_ = std::make_unique<RawTerminal>();
}

Player::~Player() {
  InstallServices(nullptr);
}

void Player::Begin() {
  windows_ = CreateProgramWindows();
  QTimer::singleShot(0, this, &Player::Step);
}

void Player::Step() {
  if (ended_) return;
  Draw();
  const auto key = ReadKey();
  if (!key) {
    End();
    return;
  }
  QTimer::singleShot(0, this, &Player::Step);
  const auto event = keys::MakeKeyRelease(*key);
  QApplication::sendEvent(frmCMain, event.get());
}

void Player::Draw() {
  const std::string clear = raw_ ? "\x1b[2J\x1b[H" : "----------------------------------------\n";
  std::string text = ScreenText().toStdString();
  const std::string said = services_->TakeSaid();
  if (!said.empty()) text += "\n\n" + said.substr(0, said.size() - 1);
  if (raw_) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    text = crlf;
  }
  const char* help = raw_ ? "\r\n\r\n[1-5 ответ, Enter, Tab рюкзак, C герой, Esc меню, "
                            "стрелки, q выход]\r\n"
                          : "\n";
  output_ << clear << text << help << std::flush;
}

std::optional<std::uint16_t> Player::ReadKey() {
  return raw_ ? ReadRawKey() : ReadNamedKey();
}

std::optional<std::uint16_t> Player::ReadRawKey() {
  for (;;) {
    const auto byte = ReadByte(-1);
    if (!byte || *byte == 3 || *byte == 'q' || *byte == 'Q') return std::nullopt;
    if (*byte >= '1' && *byte <= '9') return *byte;
    if (*byte == '\t') return keys::kTab;
    if (*byte == '\r' || *byte == '\n') return keys::kEnter;
    if (*byte == 'c' || *byte == 'C') return keys::kKeyC;
    // The same key on a Russian layout types Es, in UTF-8.
    if (*byte == 0xD1 || *byte == 0xD0) {
      const auto next = ReadByte(50);
      if ((*byte == 0xD1 && next == 0x81) || (*byte == 0xD0 && next == 0xA1)) return keys::kKeyC;
      continue;
    }
    if (*byte == 0x1B) {
      const auto bracket = ReadByte(50);
      if (!bracket) return keys::kEscape;
      const auto arrow = ReadByte(50);
      if (*bracket == '[' && arrow == 'A') return keys::kUp;
      if (*bracket == '[' && arrow == 'B') return keys::kDown;
    }
  }
}

std::optional<std::uint16_t> Player::ReadNamedKey() {
  std::string line;
  while (std::getline(input_, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const QString name = QString::fromStdString(line).trimmed().toLower();
    if (name.isEmpty()) continue;
    if (name == QStringLiteral("q") || name == QStringLiteral("quit")) return std::nullopt;
    if (name.size() == 1 && name[0].isDigit()) return static_cast<std::uint16_t>(name[0].unicode());
    if (name == QStringLiteral("tab")) return keys::kTab;
    if (name == QStringLiteral("enter")) return keys::kEnter;
    if (name == QStringLiteral("esc")) return keys::kEscape;
    if (name == QStringLiteral("up")) return keys::kUp;
    if (name == QStringLiteral("down")) return keys::kDown;
    if (name == QStringLiteral("c") || name == QStringLiteral("с")) return keys::kKeyC;
    output_ << "ignored: " << line << "\n";
  }
  return std::nullopt;
}

void Player::End() {
  ended_ = true;
  QCoreApplication::exit(0);
}
