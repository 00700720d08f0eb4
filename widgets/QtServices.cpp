/*
 * Shows the program's messages, questions and file choices in modal Qt dialogs over the active
 * window. Texts arrive in cp1251 and are converted to Unicode before Qt gets them; a box or
 * request without a title takes the application's. Opening and saving share one routine, which
 * builds the file dialog, fits its columns, runs it and hands back the chosen path or nothing. The
 * calls that show a dialog return once it is closed.
 */
#include "widgets/QtServices.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

#include "platform/Cp1251.h"
#include "widgets/Application.h"

namespace {

constexpr std::string_view kErrorTitle = "Ошибка"_cp;

QString Caption() {
  // Before the application object exists the title is empty.
  return Application() != nullptr ? cp1251::ToUnicode(Application()->Title) : QString();
}

QString TitleOf(const Services::Box& box) {
  return box.title.empty() ? Caption() : cp1251::ToUnicode(box.title);
}

// "Description|*.ext" becomes Qt's "Description (*.ext)".
QString QtFilter(const std::string& filter) {
  const QString text = cp1251::ToUnicode(filter);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  // A filter without a bar is passed on as it is.
  if (bar < 0) return text;
  return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QLatin1Char(')');
}

// The file dialog's columns as the program speaks: Qt writes the sizes and dates in the system's
// locale ("692 bytes", "29 Dec") rather than the program's, and its Russian catalogue lacks the
// type of a folder.
class RussianFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    // The index belongs to this proxy, while the file model understands just its own, so it is
    // mapped before any question about the file.
    const QModelIndex file = mapToSource(index);
    // A default-constructed QLocale is the program's default locale, not the system's.
    const QLocale russian;
    switch (index.column()) {
      case kSize:
        if (files->isDir(file)) break;
        // Units of 1024 with two decimals: 1536 bytes give 1.50 of the next unit, written with the
        // locale's decimal sign.
        return russian.formattedDataSize(files->size(file), 2, QLocale::DataSizeTraditionalFormat);
      case kType:
        if (files->isDir(file)) return QString::fromUtf8("Папка");
        break;
      case kModified:
        return russian.toString(files->lastModified(file), QLocale::ShortFormat);
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // QFileSystemModel's columns after the name.
  static constexpr int kSize = 1;
  static constexpr int kType = 2;
  static constexpr int kModified = 3;
};

// The detailed list's size, type and date as wide as their texts, the name taking the rest: at the
// dialog's own size, or as Qt keeps them from the last time, they were cut («Из…EG», «30.12.2…6»).
void ShowColumnsWhole(QFileDialog& dialog) {
  // The list is found by the object name Qt gives it; a dialog without one is left as it is.
  auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (files == nullptr) return;
  QHeaderView* header = files->header();
  // A stretched last section would ignore its own resize mode and compete with the name for the
  // spare width.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Must follow the call for all sections, which would set the name's column back to its contents.
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

std::optional<std::filesystem::path> AskFile(const Services::FileDialogRequest& request,
                                             QFileDialog::AcceptMode mode) {
  QFileDialog dialog(QApplication::activeWindow(),
                     request.title.empty() ? Caption() : cp1251::ToUnicode(request.title),
                     QDir(cp1251::ToUnicode(request.initialFolder)).absolutePath(),
                     QtFilter(request.filter));
  dialog.setProxyModel(new RussianFileColumns(&dialog));
  ShowColumnsWhole(dialog);
  dialog.setAcceptMode(mode);
  // A name that does not exist yet is accepted too, when opening as well as saving, so the caller
  // cannot take the file's existence for granted.
  dialog.setFileMode(QFileDialog::AnyFile);
  // An existing file chosen for saving is returned without a question; asking before it is
  // replaced is left to the caller.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Added to a name typed without an extension: with "txt", "notes" comes back as "notes.txt".
  dialog.setDefaultSuffix(cp1251::ToUnicode(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(cp1251::ToUnicode(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

}  // namespace

void QtServices::ShowMessage(const Box& message) {
  QMessageBox::information(QApplication::activeWindow(), TitleOf(message),
                           cp1251::ToUnicode(message.text));
}

// The result is an index into the given captions, whatever order the box lays its buttons out in.
// Enter takes the first caption and Esc the last, so callers should put the harmless answer last:
// of three buttons, Esc gives 2.
std::size_t QtServices::Ask(const Box& question, const std::vector<std::string>& buttons) {
  QMessageBox box(QMessageBox::Question, TitleOf(question), cp1251::ToUnicode(question.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  std::vector<QAbstractButton*> shown;
  for (const std::string& caption : buttons) {
    shown.push_back(box.addButton(cp1251::ToUnicode(caption), QMessageBox::ActionRole));
  }
  // With no captions the box is not shown; this also guards front() and back() below.
  if (shown.empty()) return 0;
  box.setDefaultButton(qobject_cast<QPushButton*>(shown.front()));
  box.setEscapeButton(shown.back());
  box.exec();
  const auto chosen = std::find(shown.begin(), shown.end(), box.clickedButton());
  // A box closed without a known button counts as the last answer, the same as Esc.
  return chosen == shown.end() ? shown.size() - 1
                               : static_cast<std::size_t>(chosen - shown.begin());
}

void QtServices::ShowError(const std::string& text) {
  QMessageBox::critical(QApplication::activeWindow(), cp1251::ToUnicode(kErrorTitle),
                        cp1251::ToUnicode(text));
}

std::optional<std::filesystem::path> QtServices::AskOpenFile(const FileDialogRequest& request) {
  return AskFile(request, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> QtServices::AskSaveFile(const FileDialogRequest& request) {
  return AskFile(request, QFileDialog::AcceptSave);
}

void QtServices::EndProgram(int code) {
  // This just tells the event loop to leave with the code: the call returns, and the caller's
  // remaining statements still run.
  QCoreApplication::exit(code);
}
