#include "tools/drive/DriverServices.h"

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "tools/drive/Json.h"

namespace {

std::string Utf8(const std::string& cp1251Text) {
  return cp1251::ToUnicode(cp1251Text).toStdString();
}

}  // namespace

DriverServices::DriverServices(Output output, std::function<void(int)> onEnd)
    : output_(std::move(output)), onEnd_(std::move(onEnd)) {}

void DriverServices::QueueAnswer(std::string reply) {
  answers_.push_back(std::move(reply));
}

void DriverServices::ShowMessage(const std::string& text) {
  output_("message: " + json::Quote(cp1251::ToUnicode(text)));
}

void DriverServices::ShowError(const std::string& text) {
  output_("error: " + json::Quote(cp1251::ToUnicode(text)));
}

std::optional<std::filesystem::path> DriverServices::AskOpenFile(const FileDialogRequest& request) {
  return Answer("open", request);
}

std::optional<std::filesystem::path> DriverServices::AskSaveFile(const FileDialogRequest& request) {
  return Answer("save", request);
}

std::optional<std::filesystem::path> DriverServices::Answer(const char* kind,
                                                            const FileDialogRequest& request) {
  output_(std::string("dialog: ") + kind + " initial=" + Utf8(request.initialFolder) +
          " file=" + Utf8(request.fileName));
  if (answers_.empty()) return std::nullopt;
  const std::string reply = answers_.front();
  answers_.pop_front();
  if (reply == "cancel") return std::nullopt;
  const std::filesystem::path chosen(reply);
  return chosen.is_absolute() ? chosen : paths::GameFolder() / chosen;
}

void DriverServices::ShellOpen(const std::string& file) {
  output_("shell: open " + Utf8(file));
}

void DriverServices::EndProgram(int code) {
  output_("exit: " + std::to_string(code));
  onEnd_(code);
}
