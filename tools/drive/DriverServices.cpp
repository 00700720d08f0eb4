/*
 * Puts the script in the player's place for messages, questions and file dialogs: each request is
 * reported through output_ and the call returns without waiting. Questions take from replies_ and
 * file dialogs from answers_, both first in, first out, so a script has to queue a response before
 * the command that needs it. Messages and errors use up neither queue. Program texts arrive in
 * cp1251 and are converted to Unicode for the report.
 */
#include "tools/drive/DriverServices.h"

#include "platform/Cp1251.h"
#include "platform/GameFolder.h"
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

void DriverServices::ShowMessage(const Box& message) {
  output_("message: " + json::Quote(cp1251::ToUnicode(message.text)));
}

void DriverServices::QueueReply(std::string caption) {
  replies_.push_back(std::move(caption));
}

// A question nobody answers, or answers with a button it does not have, is left as Escape leaves
// it: with the last button, which cancels.
std::size_t DriverServices::Ask(const Box& question, const std::vector<std::string>& buttons) {
  output_("question: " + json::Quote(cp1251::ToUnicode(question.text)));
  // Without buttons, size() - 1 would wrap round to the largest std::size_t.
  const std::size_t escape = buttons.empty() ? 0 : buttons.size() - 1;
  if (replies_.empty()) return escape;
  const std::string reply = replies_.front();
  // Removed before the comparison, so a caption that fits no button is spent and cannot answer a
  // later question.
  replies_.pop_front();
  const QString wanted = QString::fromStdString(reply);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (cp1251::ToUnicode(buttons[i]) == wanted) return i;
  }
  output_("ignored: reply " + reply);
  return escape;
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
  // A file really named cancel can still be chosen as ./cancel.
  if (reply == "cancel") return std::nullopt;
  const std::filesystem::path chosen(reply);
  return chosen.is_absolute() ? chosen : ProgramGameFolder().Root() / chosen;
}

void DriverServices::EndProgram(int code) {
  // Driver's onEnd_ ignores the code and exits with 0, so the code shows only here.
  output_("exit: " + std::to_string(code));
  onEnd_(code);
}
