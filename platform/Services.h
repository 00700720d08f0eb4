#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the program asks of the desktop: message boxes, file dialogs, the shell, the end of the
// program. Behind one interface so that tests and the driver replace them.
class Services {
 public:
  struct FileDialogRequest {
    std::string initialFolder;  // cp1251; relative to the current directory when not absolute
    std::string fileName;       // cp1251; preset file name, may be a full path
    std::string filter;         // cp1251; "Description|*.ext"
    std::string defaultExtension;
    std::string title;  // cp1251; the program's title when empty
  };

  // What a message box or a question says, under a title of its own: the command or the window
  // it comes from, the program's title when empty. Texts are cp1251.
  struct Box {
    // A text alone is a box under the program's title.
    Box(std::string text, std::string title = {})  // NOLINT(google-explicit-constructor)
        : text(std::move(text)), title(std::move(title)) {}
    Box(const char* text)  // NOLINT(google-explicit-constructor)
        : text(text) {}
    std::string text;
    std::string title;
  };

  virtual ~Services() = default;

  // By default nothing is shown and every dialog is cancelled, so that a replacement overrides
  // only what it does differently.

  // A modal box with one OK button; timers keep firing in its nested event loop.
  virtual void ShowMessage(const Box& /*message*/) {}
  // A modal question with one button per caption, the last one cancelling: the index of the
  // button chosen; Escape, and a box nobody answers, choose the last.
  virtual std::size_t Ask(const Box& /*question*/, const std::vector<std::string>& buttons) {
    return buttons.empty() ? 0 : buttons.size() - 1;
  }
  // The standard error box that the error boundary shows.
  virtual void ShowError(const std::string& /*text*/) {}
  // The chosen file, or none when the dialog was cancelled.
  virtual std::optional<std::filesystem::path> AskOpenFile(const FileDialogRequest& /*request*/) {
    return std::nullopt;
  }
  virtual std::optional<std::filesystem::path> AskSaveFile(const FileDialogRequest& /*request*/) {
    return std::nullopt;
  }
  // Ends the program at once with Code, without a question.
  virtual void EndProgram(int /*code*/) {}
};

// The services in use; until some are installed, messages go to the standard error stream and
// dialogs are cancelled.
Services& services();
// Installs Replacement (kept by the caller) and returns the services it replaces.
Services* InstallServices(Services* replacement);
