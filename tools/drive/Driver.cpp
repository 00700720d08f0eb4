#include "tools/drive/Driver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <sstream>

#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "platform/VirtualKeys.h"
#include "shell/untCMain.h"
#include "tools/drive/Json.h"
#include "tools/drive/ObjectModel.h"

namespace {

std::pair<std::string, std::string> SplitCommand(const std::string& line) {
  const std::size_t space = line.find(' ');
  if (space == std::string::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

QString Path(const std::string& text) {
  return QString::fromStdString(text);
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF local = widget->rect().center();
  QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

std::optional<std::int64_t> Number(const std::string& text) {
  std::istringstream in(text);
  std::int64_t value = 0;
  if (!(in >> value) || !(in >> std::ws).eof()) return std::nullopt;
  return value;
}

}  // namespace

Driver::Driver(std::istream& script, std::ostream& report)
    : script_(script),
      report_(report),
      services_([this](const std::string& line) { Print(line); },
                [this](int) {
                  ended_ = true;
                  QCoreApplication::exit(0);
                }) {
  InstallServices(&services_);
  randomness::OnIgnoredForcedDraw(
      [this](std::int32_t value) { Print("ignored: draw " + std::to_string(value)); });
}

Driver::~Driver() {
  randomness::OnIgnoredForcedDraw({});
  InstallServices(nullptr);
}

void Driver::Begin() {
  QTimer::singleShot(0, this, &Driver::Step);
}

void Driver::Step() {
  if (ended_) return;
  std::string line;
  if (!std::getline(script_, line)) {
    End();
    return;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  QTimer::singleShot(0, this, &Driver::Step);
  Execute(line);
}

void Driver::End() {
  ended_ = true;
  QCoreApplication::exit(0);
}

void Driver::Print(const std::string& line) {
  report_ << line << '\n' << std::flush;
}

void Driver::Execute(const std::string& line) {
  if (line.empty() || line.front() == '#') return;
  const auto [command, argument] = SplitCommand(line);
  if (command == "start") {
    Start();
  } else if (command == "key") {
    Key(argument);
  } else if (command == "click" || command == "dblclick" || command == "hover") {
    Pointer(command, argument);
  } else if (command == "tick") {
    Tick(argument);
  } else if (command == "get") {
    Get(argument);
  } else if (command == "set") {
    Set(argument);
  } else if (command == "seed") {
    Seed(argument);
  } else if (command == "draw") {
    Draw(argument);
  } else if (command == "answer" && !argument.empty()) {
    services_.QueueAnswer(argument);
  } else if (command == "additem" || command == "addgold" || command == "addrubies") {
    AddToBackpack(command, argument);
  } else if (command == "loadmodule" && !argument.empty()) {
    OnGameWindow(line, [&] { frmCMain->game().LoadModule(cp1251::FromUnicode(Path(argument))); });
  } else if (command == "newgame" && argument.empty()) {
    OnGameWindow(line, [] { frmCMain->game().NewGame(); });
  } else if (command == "echo") {
    Print(argument);
  } else {
    Print("ignored: unknown command " + line);
  }
}

void Driver::Start() {
  if (started_) {
    Print("ignored: start: already started");
    return;
  }
  started_ = true;
  windows_ = CreateProgramWindows();
}

void Driver::Key(const std::string& argument) {
  const auto code = Number(argument);
  if (!code || *code < 0 || *code > 0xFFFF) {
    Print("ignored: key " + argument);
    return;
  }
  if (frmCMain == nullptr) {
    Print("ignored: key " + argument + ": no game window");
    return;
  }
  const auto event = keys::MakeKeyRelease(static_cast<std::uint16_t>(*code));
  QApplication::sendEvent(frmCMain, event.get());
}

void Driver::Pointer(const std::string& command, const std::string& path) {
  QWidget* widget = model::FindWidget(Path(path));
  if (widget == nullptr) {
    Print(command + ": no " + path);
    return;
  }
  if (!widget->isVisible()) {
    Print("ignored: " + path + " hidden");
    return;
  }
  if (!widget->isEnabled()) {
    Print("ignored: " + path + " disabled");
    return;
  }
  if (command == "hover") {
    SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    return;
  }
  SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  if (command == "dblclick") {
    SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  }
}

// What the menu and the script would call, called directly so that an author can play one
// module or one campaign without the menu.
void Driver::OnGameWindow(const std::string& line, const std::function<void()>& action) {
  if (frmCMain == nullptr) {
    Print("ignored: " + line + ": no game window");
    return;
  }
  Guarded(action);
}

// Finds go straight into the backpack, so that an author can see how they stack.
void Driver::AddToBackpack(const std::string& command, const std::string& argument) {
  std::istringstream in(argument);
  std::vector<std::int32_t> numbers;
  std::string word;
  while (in >> word) {
    const auto value = Number(word);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) break;
    numbers.push_back(static_cast<std::int32_t>(*value));
  }
  const std::size_t wanted = command == "additem" ? 2 : 1;
  if (numbers.size() != wanted || !(in >> std::ws).eof()) {
    Print("ignored: " + command + " " + argument);
    return;
  }
  OnGameWindow(command + " " + argument, [&] {
    Inventory& backpack = frmCMain->inventory();
    if (command == "additem") {
      Print(std::string("additem: ") +
            (backpack.AddItem(numbers[0], numbers[1]) ? "true" : "false"));
    } else if (command == "addgold") {
      backpack.AddGold(numbers[0]);
    } else {
      backpack.AddRubies(numbers[0]);
    }
  });
}

void Driver::Tick(const std::string& path) {
  auto* timer = qobject_cast<Timer*>(model::FindObject(Path(path)));
  if (timer == nullptr) {
    Print("tick: no " + path);
    return;
  }
  timer->Fire();
}

void Driver::Get(const std::string& path) {
  const auto value = model::Get(Path(path));
  Print(value ? path + " = " + *value : "get: no " + path);
}

void Driver::Set(const std::string& argument) {
  const auto [path, text] = SplitCommand(argument);
  const auto value = json::Decode(text);
  if (!value) {
    Print("ignored: set " + argument);
    return;
  }
  if (!model::Set(Path(path), *value)) Print("set: no " + path);
}

void Driver::Seed(const std::string& argument) {
  const auto seed = Number(argument);
  if (!seed || *seed < 0) {
    Print("ignored: seed " + argument);
    return;
  }
  randomness::FixSeeds(static_cast<std::uint64_t>(*seed));
}

void Driver::Draw(const std::string& argument) {
  std::istringstream in(argument);
  std::vector<std::int32_t> values;
  std::string word;
  while (in >> word) {
    const auto value = Number(word);
    if (value && *value >= INT32_MIN && *value <= INT32_MAX) {
      values.push_back(static_cast<std::int32_t>(*value));
    } else {
      Print("ignored: draw " + word);
    }
  }
  randomness::ForceDraws(values);
}
