#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Services.h"

// The services of a test: message and error boxes are recorded; file dialogs and questions are
// recorded and answered from the queues the test fills, and cancelled when those run dry.
// Installed for the lifetime of the object.
class RecordingServices : public Services {
 public:
  RecordingServices() : previous_(InstallServices(this)) {}
  ~RecordingServices() override { InstallServices(previous_); }
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;

  void ShowMessage(const Box& message) override {
    messages.push_back(message.text);
    titles.push_back(message.title);
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::optional<std::filesystem::path> AskOpenFile(const FileDialogRequest& request) override {
    return Answer(request);
  }
  std::optional<std::filesystem::path> AskSaveFile(const FileDialogRequest& request) override {
    return Answer(request);
  }
  std::size_t Ask(const Box& question, const std::vector<std::string>& buttons) override {
    questions.push_back(question.text);
    titles.push_back(question.title);
    if (replies.empty()) return Services::Ask(question, buttons);
    const std::size_t reply = replies.front();
    replies.pop_front();
    return reply;
  }
  void EndProgram(int code) override { endCodes.push_back(code); }

  std::vector<std::string> messages;
  // The title of every message and question, in the order they came.
  std::vector<std::string> titles;
  std::vector<std::string> errors;
  std::vector<FileDialogRequest> dialogs;
  std::deque<std::filesystem::path> files;
  std::vector<std::string> questions;
  std::deque<std::size_t> replies;
  std::vector<int> endCodes;

 private:
  std::optional<std::filesystem::path> Answer(const FileDialogRequest& request) {
    dialogs.push_back(request);
    if (files.empty()) return std::nullopt;
    std::filesystem::path file = files.front();
    files.pop_front();
    return file;
  }

  Services* previous_;
};
