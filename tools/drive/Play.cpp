#include "tools/drive/Play.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/ScreenNumbers.h"
#include "platform/Cp1251.h"
#include "platform/KeyCodes.h"
#include "platform/Timer.h"
#include "shell/MenuEntries.h"
#include "shell/VirtualKeys.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFMenu.h"
#include "tools/drive/ScreenText.h"

// Boxes become lines under the screen they came with, so that clearing the terminal for the next
// drawing does not hide them; file dialogs are not offered.
class Player::TerminalServices : public Services {
 public:
  explicit TerminalServices(Player& player) : player_(player) {}
  void ShowMessage(const Box& message) override { Say(message.text); }
  void ShowError(const std::string& text) override { Say(text); }
  void EndProgram(int) override { player_.End(); }
  // The question under the screen with its answers numbered, answered by a digit.
  std::size_t Ask(const Box& question, const std::vector<std::string>& buttons) override {
    if (buttons.empty()) return 0;
    std::string line = question.text;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      line += "  " + std::to_string(i + 1) + ". " + buttons[i];
    }
    Say(line);
    return player_.ReadChoice(buttons.size());
  }

  // The lines said since the last drawing, taken by the next one.
  std::string TakeSaid() { return std::exchange(said_, {}); }
  bool HasSaid() const { return !said_.empty(); }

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

// Not virtual-key codes: the hint timer's turn, from the key name "tick", and the player's q.
constexpr std::uint16_t kTick = 0xFFFF;
constexpr std::uint16_t kQuit = 0xFFFE;

bool Colours() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr &&
         (term == nullptr || std::strcmp(term, "dumb") != 0);
}

int Rows() {
  winsize size{};
  if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_row > 0) {
    return size.ws_row;
  }
  bool ok = false;
  const int rows = qEnvironmentVariableIntValue("LINES", &ok);
  return ok && rows > 0 ? rows : 0;
}

int Columns() {
  winsize size{};
  if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0) {
    return size.ws_col;
  }
  bool ok = false;
  const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
  return ok && columns > 0 ? columns : 80;
}

}  // namespace

Player::Player(std::istream& input, std::ostream& output, bool redraw)
    : input_(input),
      output_(output),
      services_(std::make_unique<TerminalServices>(*this)),
      redraw_(redraw) {
  InstallServices(services_.get());
  if (::isatty(STDIN_FILENO)) raw_ = std::make_unique<RawTerminal>();
}

Player::~Player() {
  InstallServices(nullptr);
}

void Player::Begin() {
  windows_ = CreateProgramWindows();
  if (!raw_) {
    QTimer::singleShot(0, this, &Player::Step);
    return;
  }
  keys_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
  connect(keys_.get(), &QSocketNotifier::activated, this, &Player::ReadRawKeys);
  // A timer's change of the screen and a resize of the terminal have no event of their own here.
  connect(&watch_, &QTimer::timeout, this, &Player::DrawIfChanged);
  watch_.start(250);
  QTimer::singleShot(0, this, &Player::Draw);
}

void Player::Step() {
  if (ended_) return;
  Draw();
  const auto key = ReadNamedKey();
  if (!key) {
    End();
    return;
  }
  QTimer::singleShot(0, this, &Player::Step);
  if (*key == kQuit) {
    Quit();
    return;
  }
  if (*key == kTick) {
    frmCMain->frmFField1->Timer1->Fire();
    return;
  }
  Press(*key);
}

void Player::Press(std::uint16_t key) {
  // The terminal has no pointer: its Enter is also the click that Load and Save need, which the
  // window's Enter does not give, so that a player with only a keyboard can keep a game.
  if (key == keys::kEnter && frmCMain->game().Screen == kMenuScreen) {
    const std::uint8_t entry = frmCMain->frmFMenu1->SelectedItem();
    if (entry == kLoadEntry) return frmCMain->frmFMenu1->MLLoadClick();
    if (entry == kSaveEntry && frmCMain->frmFMenu1->MLSave->isEnabled()) {
      return frmCMain->frmFMenu1->MLSaveClick();
    }
  }
  const auto event = keys::MakeKeyRelease(key);
  QApplication::sendEvent(frmCMain, event.get());
}

void Player::Draw() {
  if (ended_) return;
  const QString screen = ScreenText();
  drawn_ = screen;
  drawnWidth_ = Columns();
  const std::string said = services_->TakeSaid();
  const QString saidLines =
      QString::fromStdString(said.empty() ? said : said.substr(0, said.size() - 1));
  output_ << DrawnScreen(screen, saidLines,
                         {drawnWidth_, Rows(), raw_ != nullptr, Colours(), redraw_})
          << std::flush;
}

// Between keys only the clock changes the screen: the hint timer. A story that follows its pages
// down the terminal gets the new hint as one more line, not the page once more; only a screen
// drawn in place is drawn again for the hint and for a new width.
void Player::DrawIfChanged() {
  const QString screen = ScreenText();
  if (redraw_ || services_->HasSaid()) {
    if (screen != drawn_ || services_->HasSaid() || (redraw_ && Columns() != drawnWidth_)) Draw();
    return;
  }
  if (screen == drawn_) return;
  const QStringList was = drawn_.split(QLatin1Char('\n'));
  QStringList now = screen.split(QLatin1Char('\n'));
  if (was.size() != now.size() || was.mid(0, was.size() - 1) != now.mid(0, now.size() - 1)) {
    Draw();
    return;
  }
  drawn_ = screen;
  output_ << LayOut(now.back(), Columns(), false)
                 .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                 .toStdString()
          << "\r\n"
          << std::flush;
}

void Player::ReadRawKeys() {
  char bytes[64];
  const auto count = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (count <= 0) {
    End();
    return;
  }
  pending_.append(bytes, static_cast<std::size_t>(count));
  // Arrows and two-byte letters come in one read; what stays unfinished waits for the next.
  while (!pending_.empty() && !ended_) {
    const auto byte = static_cast<unsigned char>(pending_[0]);
    std::size_t used = 1;
    std::optional<std::uint16_t> key;
    if (byte == 3 || byte == 'q' || byte == 'Q') {
      pending_.clear();
      Quit();
      return;
    }
    if (byte >= '0' && byte <= '9') key = byte;
    if (byte == '\t') key = keys::kTab;
    if (byte == '\r' || byte == '\n') key = keys::kEnter;
    if (byte == 'c' || byte == 'C') key = keys::kKeyC;
    // The same key on a Russian layout types Es, in UTF-8.
    if (byte == 0xD0 || byte == 0xD1) {
      if (pending_.size() < 2) return;
      const auto next = static_cast<unsigned char>(pending_[1]);
      if ((byte == 0xD1 && next == 0x81) || (byte == 0xD0 && next == 0xA1)) key = keys::kKeyC;
      used = 2;
    }
    if (byte == 0x1B) {
      if (pending_.size() == 1) {
        key = keys::kEscape;
      } else if (pending_[1] != '[') {
        key = keys::kEscape;
      } else if (pending_.size() >= 3) {
        if (pending_[2] == 'A') key = keys::kUp;
        if (pending_[2] == 'B') key = keys::kDown;
        used = 3;
      } else {
        return;
      }
    }
    pending_.erase(0, used);
    if (key) {
      Press(*key);
      Draw();
    }
  }
}

std::optional<std::uint16_t> Player::ReadNamedKey() {
  std::string line;
  while (std::getline(input_, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const QString name = QString::fromStdString(line).trimmed().toLower();
    if (name.isEmpty()) continue;
    if (name == QStringLiteral("q") || name == QStringLiteral("quit")) return kQuit;
    if (name.size() == 1 && name[0].isDigit()) return static_cast<std::uint16_t>(name[0].unicode());
    if (name == QStringLiteral("tab")) return keys::kTab;
    if (name == QStringLiteral("enter")) return keys::kEnter;
    if (name == QStringLiteral("esc")) return keys::kEscape;
    if (name == QStringLiteral("up")) return keys::kUp;
    if (name == QStringLiteral("down")) return keys::kDown;
    if (name == QStringLiteral("c") || name == QStringLiteral("с")) return keys::kKeyC;
    if (name == QStringLiteral("tick")) return kTick;
    output_ << "ignored: " << line << "\n";
  }
  return std::nullopt;
}

void Player::Quit() {
  if (frmCMain != nullptr && !frmCMain->MayEnd()) {
    Draw();
    return;
  }
  End();
}

std::size_t Player::ReadChoice(std::size_t count) {
  Draw();
  for (;;) {
    std::string answer;
    if (raw_) {
      char byte = 0;
      if (::read(STDIN_FILENO, &byte, 1) <= 0) return count - 1;
      answer.assign(1, byte);
    } else if (!std::getline(input_, answer)) {
      return count - 1;
    }
    const QString typed = QString::fromStdString(answer).trimmed();
    const std::size_t digit = typed.size() == 1 && typed[0].isDigit()
                                  ? static_cast<std::size_t>(typed[0].digitValue())
                                  : 0;
    if (digit >= 1 && digit <= count) return digit - 1;
  }
}

void Player::End() {
  if (ended_) return;
  ended_ = true;
  if (frmCMain != nullptr) frmCMain->SaveBeforeEnd();
  watch_.stop();
  keys_.reset();
  QCoreApplication::exit(0);
}
