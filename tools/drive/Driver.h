#pragma once

#include <QObject>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "shell/Program.h"
#include "tools/drive/DriverServices.h"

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

  void Start();
  void Key(const std::string& argument);
  void Pointer(const std::string& command, const std::string& path);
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
};
