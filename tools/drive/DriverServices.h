#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/Services.h"

// The services as the driver gives them: every box and dialog becomes a line of the report, boxes
// are answered with OK and file dialogs with the replies the script queued.
class DriverServices : public Services {
 public:
  using Output = std::function<void(const std::string&)>;
  DriverServices(Output output, std::function<void(int)> onEnd);

  // "cancel" or a path, for the next file dialog.
  void QueueAnswer(std::string reply);
  // A button's caption, in UTF-8, for the next question.
  void QueueReply(std::string caption);

  void ShowMessage(const Box& message) override;
  std::size_t Ask(const Box& question, const std::vector<std::string>& buttons) override;
  void ShowError(const std::string& text) override;
  std::optional<std::filesystem::path> AskOpenFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> AskSaveFile(const FileDialogRequest& request) override;
  void EndProgram(int code) override;

 private:
  std::optional<std::filesystem::path> Answer(const char* kind, const FileDialogRequest& request);

  Output output_;
  std::function<void(int)> onEnd_;
  std::deque<std::string> answers_;
  std::deque<std::string> replies_;
};
