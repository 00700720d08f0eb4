#pragma once

#include "platform/Services.h"

// The services of the desktop: Qt's message boxes and file dialogs, the desktop's "open".
class QtServices : public Services {
 public:
  void ShowMessage(const Box& message) override;
  std::size_t Ask(const Box& question, const std::vector<std::string>& buttons) override;
  void ShowError(const std::string& text) override;
  std::optional<std::filesystem::path> AskOpenFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> AskSaveFile(const FileDialogRequest& request) override;
  void EndProgram(int code) override;
};
