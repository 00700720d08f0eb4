#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"

// The services of a test: message and error boxes are recorded, dialogs cancelled. Installed for
// the lifetime of the object.
class RecordingServices : public Services {
 public:
  RecordingServices() : previous_(InstallServices(this)) {}
  ~RecordingServices() override { InstallServices(previous_); }
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShellOpen(const std::string& file) override { opened.push_back(file); }
  void EndProgram(int code) override { endCodes.push_back(code); }

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> opened;
  std::vector<int> endCodes;

 private:
  Services* previous_;
};
