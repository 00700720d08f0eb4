/*
 * Turns the program's cp1251 texts into Qt's modal boxes and file dialogs, and the user's answer
 * into a button index or a path. AskOpenFile and AskSaveFile share one dialog set-up and differ
 * only in the accept mode. Each box or dialog takes the window active at that moment as its
 * parent.
 */
#include "platform/QtServices.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "platform/Application.h"
#include "platform/Cp1251.h"

namespace {

// The title is empty while Application() gives null.
QString Caption() {
  return Application() != nullptr ? cp1251::ToUnicode(Application()->Title) : QString();
}

// "Description|*.ext" becomes Qt's "Description (*.ext)".
QString QtFilter(const std::string& filter) {
  const QString text = cp1251::ToUnicode(filter);
  // Only the first bar splits the text; without one the text passes unchanged.
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0) return text;
  return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QLatin1Char(')');
}

std::optional<std::filesystem::path> AskFile(const Services::FileDialogRequest& request,
                                             QFileDialog::AcceptMode mode) {
  QFileDialog dialog(QApplication::activeWindow(),
                     request.title.empty() ? Caption() : cp1251::ToUnicode(request.title),
                     QDir(cp1251::ToUnicode(request.initialFolder)).absolutePath(),
                     QtFilter(request.filter));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt asks nothing when an existing file is picked for saving, so the caller gets its path with
  // no question put to the user.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(cp1251::ToUnicode(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(cp1251::ToUnicode(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

}  // namespace

void QtServices::ShowMessage(const std::string& text) {
  QMessageBox::information(QApplication::activeWindow(), Caption(), cp1251::ToUnicode(text));
}

std::size_t QtServices::Ask(const std::string& text, const std::vector<std::string>& buttons) {
  QMessageBox box(QMessageBox::Question, Caption(), cp1251::ToUnicode(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  std::vector<QAbstractButton*> shown;
  for (const std::string& caption : buttons) {
    shown.push_back(box.addButton(cp1251::ToUnicode(caption), QMessageBox::ActionRole));
  }
  // Without captions no box appears; front() and back() below need at least one button.
  if (shown.empty()) return 0;
  box.setDefaultButton(qobject_cast<QPushButton*>(shown.front()));
  box.setEscapeButton(shown.back());
  box.exec();
  // Of three buttons the second gives 1; when no listed button was clicked, the result is 3 - 1 =
  // 2, the last.
  const auto chosen = std::find(shown.begin(), shown.end(), box.clickedButton());
  return chosen == shown.end() ? shown.size() - 1
                               : static_cast<std::size_t>(chosen - shown.begin());
}

void QtServices::ShowError(const std::string& text) {
  QMessageBox::critical(QApplication::activeWindow(), Caption(), cp1251::ToUnicode(text));
}

std::optional<std::filesystem::path> QtServices::AskOpenFile(const FileDialogRequest& request) {
  return AskFile(request, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> QtServices::AskSaveFile(const FileDialogRequest& request) {
  return AskFile(request, QFileDialog::AcceptSave);
}

// Tells the event loop to return with Code; control still comes back to the caller first.
void QtServices::EndProgram(int code) {
  QCoreApplication::exit(code);
}
