#include "tools/drive/Driver.h"

#include <csignal>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <sstream>

#include "editor/ModuleChecks.h"
#include "editor/StoryMapView.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "shell/VirtualKeys.h"
#include "shell/untCMain.h"
#include "tools/drive/Json.h"
#include "tools/drive/ObjectModel.h"
#include "tools/drive/WindowInput.h"

namespace {

std::pair<std::string, std::string> SplitCommand(const std::string& line) {
  const std::size_t space = line.find(' ');
  if (space == std::string::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

QString Path(const std::string& text) {
  return QString::fromStdString(text);
}

// The key that types Code on a Latin keyboard; Qt names printable keys by their capital letter.
Qt::Key KeyOf(char32_t code) {
  switch (code) {
    case '\r':
      return Qt::Key_Return;
    case '\b':
      return Qt::Key_Backspace;
    case '\t':
      return Qt::Key_Tab;
    case 0x1B:
      return Qt::Key_Escape;
    case 0x7F:
      return Qt::Key_Delete;
    default:
      break;
  }
  if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) {
    const char16_t capital = QChar(static_cast<char16_t>(code)).toUpper().unicode();
    return static_cast<Qt::Key>(capital <= 0xFF ? capital : code);
  }
  return Qt::Key_unknown;
}

std::optional<std::int64_t> Number(const std::string& text) {
  std::istringstream in(text);
  std::int64_t value = 0;
  if (!(in >> value) || !(in >> std::ws).eof()) return std::nullopt;
  return value;
}

// The room added goes to the side docks, as the editor itself grows for its map on a screen wide
// enough, which the driver's offscreen screen is not.
void Enlarge(QWidget* window, int width, int height) {
  const int extra = width - window->width();
  window->resize(width, height);
  auto* main = qobject_cast<QMainWindow*>(window);
  if (main == nullptr || extra <= 0) return;
  for (QDockWidget* dock : main->findChildren<QDockWidget*>()) {
    if (dock->isVisible() && main->dockWidgetArea(dock) == Qt::RightDockWidgetArea) {
      main->resizeDocks({dock}, {dock->width() + extra}, Qt::Horizontal);
      return;
    }
  }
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
  QTimer::singleShot(0, this, [this] {
    baseLoopLevel_ = QThread::currentThread()->loopLevel();
    Step();
  });
}

// The event loops running, one for the program and one for each modal dialog shown, beyond
// those of the loop the script began in.
namespace {

int ModalDialogsShown() {
  int shown = 0;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isModal() && window->isVisible()) ++shown;
  }
  return shown;
}

}  // namespace

void Driver::Step() {
  if (ended_) return;
  // A dialog the last command closed still has its loop to leave: the next command runs after
  // it, as it would after the author's click, and not inside it.
  if (QThread::currentThread()->loopLevel() > baseLoopLevel_ + ModalDialogsShown()) {
    QTimer::singleShot(0, this, &Driver::Step);
    return;
  }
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
    Start(argument);
  } else if (command == "show") {
    Show(argument);
  } else if (command == "close") {
    Close(argument);
  } else if (command == "grab") {
    Grab(argument);
  } else if (command == "action") {
    Action(argument);
  } else if (command == "key") {
    Key(argument);
  } else if (command == "press") {
    Press(argument);
  } else if (command == "click" || command == "dblclick" || command == "hover") {
    Pointer(command, argument);
  } else if (command == "move") {
    Move(argument);
  } else if (command == "select") {
    Select(argument);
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
  } else if (command == "reply" && !argument.empty()) {
    services_.QueueReply(argument);
  } else if (command == "additem" || command == "addgold" || command == "addrubies") {
    AddToBackpack(command, argument);
  } else if (command == "loadmodule" && !argument.empty()) {
    // Named again for the capture: clang 14 cannot capture a structured binding.
    OnGameWindow(line, [&, &argument = argument] {
      frmCMain->game().LoadModule(cp1251::FromUnicode(Path(argument)));
    });
  } else if (command == "newgame" && argument.empty()) {
    OnGameWindow(line, [] { frmCMain->game().NewGame(); });
  } else if (command == "signal") {
    Signal(argument);
  } else if (command == "echo") {
    Print(argument);
  } else {
    Print("ignored: unknown command " + line);
  }
}

void Driver::Start(const std::string& argument) {
  if (!argument.empty() && argument != "editor") {
    Print("ignored: start " + argument);
    return;
  }
  if (started_) {
    Print("ignored: start: already started");
    return;
  }
  started_ = true;
  windows_ =
      CreateProgramWindows(argument.empty() ? ProgramKind::kGame : ProgramKind::kEditorBesideGame);
}

// The handler only wakes the event loop, where the program's end then runs before the next command.
void Driver::Signal(const std::string& name) {
  if (name != "TERM" && name != "INT") {
    Print("ignored: signal " + name);
    return;
  }
  if (!started_) {
    Print("ignored: signal " + name + ": not started");
    return;
  }
  ::raise(name == "TERM" ? SIGTERM : SIGINT);
  // The program ends from its event loop once the handler has woken it; the script waits for that
  // rather than racing it to the next command or to its own end.
  constexpr int kLongestWait = 5000;  // milliseconds
  QEventLoop waiting;
  QTimer::singleShot(kLongestWait, &waiting, &QEventLoop::quit);
  if (!ended_) waiting.exec();
}

void Driver::Show(const std::string& path) {
  QWidget* window = model::FindWidget(Path(path));
  if (window == nullptr || !window->isWindow()) {
    Print("show: no " + path);
    return;
  }
  window->show();
  window->raise();
  window->activateWindow();
}

// A picture of a shown window, as the screen would show it, for the documents; a size given
// after the file is the window's for the picture, whatever room the driver's screen has.
void Driver::Grab(const std::string& argument) {
  std::istringstream words(argument);
  std::string path;
  std::string file;
  words >> path >> file;
  int width = 0;
  int height = 0;
  const bool sized = static_cast<bool>(words >> width >> height);
  QWidget* window = model::FindWidget(Path(path));
  if (window == nullptr || !window->isWindow() || file.empty()) {
    Print("grab: no " + path);
    return;
  }
  if (!window->isVisible()) {
    Print("ignored: " + path + " hidden");
    return;
  }
  if (sized) Enlarge(window, width, height);
  // A story map shows the changes made so far, as the screen shows them once it has settled. Only
  // the window's own layouts and resizes are sent: the script's next commands wait on the loop
  // too, and must not run before the picture is taken.
  for (ModuleChecks* checks : window->findChildren<ModuleChecks*>()) checks->Settle();
  for (StoryMapView* map : window->findChildren<StoryMapView*>()) map->Settle();
  QCoreApplication::sendPostedEvents(window);
  // A posted deferred delete ends its object, and the children of it, on the way.
  std::vector<QPointer<QObject>> parts;
  for (QObject* part : window->findChildren<QObject*>()) parts.emplace_back(part);
  for (const QPointer<QObject>& part : parts) {
    if (part != nullptr) QCoreApplication::sendPostedEvents(part);
  }
  // A layout made on the way, as the status bar's after a new text, asks its window for one more.
  for (int pass = 0; pass < 4; ++pass) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  const std::filesystem::path target(file);
  const std::filesystem::path chosen =
      target.is_absolute() ? target : ProgramGameFolder().Root() / target;
  if (!window->grab().save(QString::fromStdString(chosen.string()), "PNG")) {
    Print("grab: cannot write " + file);
  }
}

// As the close box does: the window may refuse, and a modal dialog's loop ends with it.
void Driver::Close(const std::string& path) {
  QWidget* window = model::FindWidget(Path(path));
  if (window == nullptr || !window->isWindow()) {
    Print("close: no " + path);
    return;
  }
  if (!window->isVisible()) {
    Print("ignored: " + path + " hidden");
    return;
  }
  window->close();
}

// As a click on the action's menu item does, which the player can make only in a window on
// screen and only when the idle refresh has left the action enabled.
void Driver::Action(const std::string& path) {
  auto* action = qobject_cast<QAction*>(model::FindObject(Path(path)));
  if (action == nullptr) {
    Print("action: no " + path);
    return;
  }
  const QWidget* window = model::ActionWindow(action);
  if (window == nullptr || !window->isVisible() || !action->isVisible()) {
    Print("ignored: " + path + " hidden");
    return;
  }
  model::RefreshActions(action);
  if (!action->isEnabled()) {
    Print("ignored: " + path + " disabled");
    return;
  }
  action->trigger();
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

bool Driver::Reachable(const QWidget* widget, const std::string& path) {
  if (!widget->isVisible()) {
    Print("ignored: " + path + " hidden");
    return false;
  }
  if (!widget->isEnabled()) {
    Print("ignored: " + path + " disabled");
    return false;
  }
  return true;
}

std::pair<QWidget*, QPoint> Driver::PointerTarget(QWidget* widget) const {
  // A scroll area hands the pointer's events on to its parent; its viewport is what they hit.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    const auto at = pointerAt_.find(area);
    return {area->viewport(),
            at != pointerAt_.end() ? at->second : area->viewport()->rect().center()};
  }
  return {widget, widget->rect().center()};
}

// Where the pointer goes to reach Point of Target; a control a person could not reach there is
// reported and left alone.
std::optional<window_input::Aim> Driver::Aim(QWidget* target, QPoint point,
                                             const std::string& path) {
  window_input::Aim aim = window_input::AimAt(target, point);
  if (!aim.refusal.isEmpty()) {
    Print("ignored: " + path + " " + aim.refusal.toStdString());
    return std::nullopt;
  }
  return aim;
}

void Driver::Pointer(const std::string& command, const std::string& path) {
  // A part of a view, such as a box of the story map, is pointed at where it is drawn.
  const auto part = model::PartPoint(Path(path));
  QWidget* widget = part ? part->first : model::FindWidget(Path(path));
  if (widget == nullptr) {
    Print(command + ": no " + path);
    return;
  }
  if (!Reachable(widget, path)) return;
  auto [target, point] = PointerTarget(widget);
  if (part) point = part->second;
  const auto aim = Aim(target, point, path);
  if (!aim) return;
  if (command == "hover") {
    window_input::Move(*aim);
  } else if (command == "dblclick") {
    window_input::DoubleClick(*aim);
  } else {
    window_input::Click(*aim);
  }
}

// Over a cell, scrolled into view as the player would scroll it first; or, for -1 -1, over the
// empty part of the table below its last row.
void Driver::Move(const std::string& argument) {
  std::istringstream in(argument);
  std::string path;
  std::string rowText;
  std::string columnText;
  in >> path >> rowText >> columnText;
  const auto row = Number(rowText);
  const auto column = Number(columnText);
  auto* view = qobject_cast<QAbstractItemView*>(model::FindWidget(Path(path)));
  if (view == nullptr) {
    Print("move: no " + path);
    return;
  }
  if (!row || !column || !(in >> std::ws).eof() || *row < -1 || *row > INT32_MAX || *column < -1 ||
      *column > INT32_MAX) {
    Print("ignored: move " + argument);
    return;
  }
  if (!Reachable(view, path)) return;
  const QWidget* viewport = view->viewport();
  QPoint point;
  if (*row == -1 && *column == -1) {
    const int rows = view->model()->rowCount();
    const auto belowRows = [&] {
      return rows == 0 ? 0 : view->visualRect(view->model()->index(rows - 1, 0)).bottom() + 1;
    };
    if (belowRows() >= viewport->height()) view->scrollToBottom();
    const int top = belowRows();
    if (top >= viewport->height()) {
      Print("ignored: move " + argument + ": the rows fill the table");
      return;
    }
    point = QPoint(viewport->width() / 2, (top + viewport->height()) / 2);
  } else {
    const QModelIndex cell =
        view->model()->index(static_cast<int>(*row), static_cast<int>(*column));
    if (!cell.isValid()) {
      Print("ignored: move " + argument + ": no such cell");
      return;
    }
    view->scrollTo(cell);
    point = view->visualRect(cell).center();
  }
  pointerAt_[view] = point;
  if (const auto aim = Aim(view->viewport(), point, path)) window_input::Move(*aim);
}

// A click on row First of the table, then a Shift+click on row Last when one is given, each with
// the pointer moved there first and the row scrolled into view.
void Driver::Select(const std::string& argument) {
  std::istringstream in(argument);
  std::string path;
  std::string firstText;
  std::string lastText;
  in >> path >> firstText >> lastText;
  auto* view = qobject_cast<QAbstractItemView*>(model::FindWidget(Path(path)));
  if (view == nullptr) {
    Print("select: no " + path);
    return;
  }
  const auto first = Number(firstText);
  const auto last = lastText.empty() ? first : Number(lastText);
  if (!first || !last || !(in >> std::ws).eof()) {
    Print("ignored: select " + argument);
    return;
  }
  if (!Reachable(view, path)) return;
  const int rows = view->model()->rowCount();
  if (*first < 0 || *first >= rows || *last < 0 || *last >= rows) {
    Print("ignored: select " + argument + ": no such row");
    return;
  }
  if (!ClickRow(view, static_cast<int>(*first), Qt::NoModifier, path)) return;
  if (!lastText.empty()) ClickRow(view, static_cast<int>(*last), Qt::ShiftModifier, path);
}

bool Driver::ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers,
                      const std::string& path) {
  const QModelIndex cell = view->model()->index(row, 0);
  view->scrollTo(cell);
  const QPoint point = view->visualRect(cell).center();
  pointerAt_[view] = point;
  const auto aim = Aim(view->viewport(), point, path);
  if (aim) window_input::Click(*aim, modifiers);
  return aim.has_value();
}

// The key that types the character Code, with its text, sent to the control as if it had the
// focus.
void Driver::Press(const std::string& argument) {
  const auto [path, codeText] = SplitCommand(argument);
  if (path == "focus") {
    PressOnFocus(codeText);
    return;
  }
  QWidget* widget = model::FindWidget(Path(path));
  if (widget == nullptr) {
    Print("press: no " + path);
    return;
  }
  const auto code = Number(codeText);
  if (!code || *code <= 0 || *code > 0x10FFFF) {
    Print("ignored: press " + argument);
    return;
  }
  if (!Reachable(widget, path)) return;
  const auto character = static_cast<char32_t>(*code);
  const QString text = QString::fromUcs4(&character, 1);
  const Qt::Key key = KeyOf(character);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// The key that types the character Code, on whatever has the keyboard focus, as the keyboard
// gives it to the window that has the focus.
void Driver::PressOnFocus(const std::string& codeText) {
  const auto code = Number(codeText);
  if (!code || *code <= 0 || *code > 0x10FFFF) {
    Print("ignored: press focus " + codeText);
    return;
  }
  const auto character = static_cast<char32_t>(*code);
  if (!window_input::Type(KeyOf(character), QString::fromUcs4(&character, 1))) {
    Print("ignored: press focus " + codeText + ": no window has the focus");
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
  switch (model::Set(Path(path), *value)) {
    case model::SetResult::kDone:
      break;
    case model::SetResult::kNoPath:
      Print("set: no " + path);
      break;
    case model::SetResult::kHidden:
      Print("ignored: " + path + " hidden");
      break;
    case model::SetResult::kDisabled:
      Print("ignored: " + path + " disabled");
      break;
  }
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
