#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "tools/drive/DriverServices.h"
#include "tools/drive/WindowInput.h"
#include "tools/program/Program.h"

// Runs a script of player actions against the program, one command per turn of the event loop.
// The next command is put on the loop before the current one runs, so that a command that opens
// a modal dialog lets the script go on inside the dialog's own loop.
class Driver : public QObject {
  Q_OBJECT

 public:
  Driver(std::istream& script, std::ostream& report);
  ~Driver() override;

  void Begin();

 private:
  void Step();
  void Execute(const std::string& line);
  void Print(const std::string& line);
  void End();

  void Start(const std::string& argument);
  void Signal(const std::string& name);
  void Show(const std::string& path);
  void Close(const std::string& path);
  void Grab(const std::string& argument);
  void Action(const std::string& path);
  void Key(const std::string& argument);
  void Press(const std::string& argument);
  void Pointer(const std::string& command, const std::string& path);
  void Move(const std::string& argument);
  void Select(const std::string& argument);
  void PressOnFocus(const std::string& codeText);
  bool ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers,
                const std::string& path);
  bool Reachable(const QWidget* widget, const std::string& path);
  std::optional<window_input::Aim> Aim(QWidget* target, QPoint point, const std::string& path);
  // The widget that takes the pointer's events over Widget, and the point of it under the
  // pointer: a scroll area's viewport, where the pointer last was over it.
  std::pair<QWidget*, QPoint> PointerTarget(QWidget* widget) const;
  void Tick(const std::string& path);
  void Get(const std::string& path);
  void Set(const std::string& argument);
  void Seed(const std::string& argument);
  void Draw(const std::string& argument);
  void OnGameWindow(const std::string& line, const std::function<void()>& action);
  void AddToBackpack(const std::string& command, const std::string& argument);

  std::istream& script_;
  std::ostream& report_;
  DriverServices services_;
  ProgramWindows windows_;
  bool started_ = false;
  bool ended_ = false;
  // The depth of the event loop the script runs in, the program's own.
  int baseLoopLevel_ = 0;
  // Where the pointer was last moved over each scroll area, in its viewport.
  std::map<const QWidget*, QPoint> pointerAt_;
};
