#include "editor/ModuleDocument.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEditStep = "правка строки "_cp;
constexpr std::string_view kAddStep = "новая строка "_cp;

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A name typed for a module to come: nothing there yet, in a folder that is.
bool IsNameToCome(const fs::path& file) {
  std::error_code error;
  return fs::status(file, error).type() == fs::file_type::not_found &&
         fs::is_directory(FolderOf(file), error);
}

// The NUL characters of the rows' cells removed, and the lines (row + 1) that held one.
std::vector<std::int32_t> DropNul(ModuleTable& table) {
  std::vector<std::int32_t> lines;
  for (std::int32_t row = 0; row < module_file::kEditorLines; ++row) {
    bool dropped = false;
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      std::string text = table.Cell(column, row);
      if (text.find('\0') == std::string::npos) continue;
      text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
      table.SetCell(column, row, text);
      dropped = true;
    }
    if (dropped) lines.push_back(row + 1);
  }
  return lines;
}

// The content of File when it can be read.
std::optional<std::string> ContentOf(const fs::path& file) {
  try {
    return files::ReadAll(file);
  } catch (const Error&) {
    return std::nullopt;
  }
}

QString WatchedName(const fs::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace

// A change of the rows, kept as the rows it touches before and after and the row count before and
// after; undoing writes the rows as they were back.
class ModuleDocument::Step : public QUndoCommand {
 public:
  Step(ModuleTable& table, const std::string& caption, Rows after, std::int32_t countAfter)
      : QUndoCommand(cp1251::ToUnicode(caption)),
        table_(table),
        after_(std::move(after)),
        countBefore_(table.RowCount()),
        countAfter_(countAfter) {
    for (const auto& [row, cells] : after_) before_.emplace(row, table.CellsOf(row));
  }

  void redo() override { Apply(after_, countAfter_); }
  void undo() override { Apply(before_, countBefore_); }

 private:
  // Only the cells that differ are written, so that views redraw no more than changed.
  void Apply(const Rows& rows, std::int32_t count) {
    for (const auto& [row, cells] : rows) {
      for (int column = 0; column < ModuleTable::kColumns; ++column) {
        const std::string& text = cells[static_cast<std::size_t>(column)];
        if (table_.Cell(column, row) != text) table_.SetCell(column, row, text);
      }
    }
    table_.SetRowCount(count);
  }

  ModuleTable& table_;
  Rows before_;
  Rows after_;
  std::int32_t countBefore_;
  std::int32_t countAfter_;
};

ModuleDocument::ModuleDocument(ModuleTable& table, QObject* parent)
    : QObject(parent),
      table_(table),
      properties_(module_file::ReadProperties(profile::ProfileReader())) {
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ModuleDocument::DiskEvent);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ModuleDocument::DiskEvent);
}

ModuleDocument::~ModuleDocument() = default;

void ModuleDocument::Begin(fs::path file, bool newFile) {
  history_.clear();
  fileName_ = std::move(file);
  newFile_ = newFile;
  Know();
  Q_EMIT Reset();
}

bool ModuleDocument::ChangedOnDisk() const {
  return !fileName_.empty() && files::IdentityOf(fileName_) != identity_;
}

void ModuleDocument::Know() {
  identity_ = fileName_.empty() ? files::Identity{} : files::IdentityOf(fileName_);
  announced_ = identity_;
  Watch();
}

// The folder too: a save by rename puts a new file in the old one's place, which the watcher of
// the old one then no longer follows.
void ModuleDocument::Watch() {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (fileName_.empty()) return;
  watcher_.addPath(WatchedName(FolderOf(fileName_)));
  std::error_code error;
  if (fs::exists(fileName_, error)) watcher_.addPath(WatchedName(fileName_));
}

// A file removed is not told of: there is nothing to load, and Save asks before it writes anew.
void ModuleDocument::DiskEvent() {
  if (fileName_.empty()) return;
  const QString file = WatchedName(fileName_);
  std::error_code error;
  if (!watcher_.files().contains(file) && fs::exists(fileName_, error)) watcher_.addPath(file);
  const files::Identity now = files::IdentityOf(fileName_);
  if (!now.exists || now == identity_ || now == announced_) return;
  announced_ = now;
  Q_EMIT ChangedElsewhere();
}

void ModuleDocument::New() {
  droppedNulLines_.clear();
  table_.Clear();
  properties_ = module_file::ReadProperties(profile::ProfileReader());
  Begin({}, false);
}

void ModuleDocument::Open(const fs::path& file) {
  save_file::RemoveStaleTemporaries(file);
  if (IsNameToCome(file)) {
    droppedNulLines_.clear();
    table_.Clear();
    properties_ = module_file::ReadProperties(profile::ProfileReader());
    Begin(file, true);
    return;
  }
  // Whole values, so that a save writes back what was read; the game cuts them as it reads.
  const profile::ProfileReader module = profile::ProfileReader::FromBytes(files::ReadAll(file));
  module_file::ReadLines(module, module_file::kEditorLines, table_, profile::ValueLength::kWhole);
  droppedNulLines_ = DropNul(table_);
  properties_ = module_file::ReadProperties(module);
  Begin(file, false);
  // The table no longer holds what the file does.
  if (!droppedNulLines_.empty()) history_.resetClean();
}

void ModuleDocument::Write(const fs::path& file) {
  profile::ProfileWriter module(file);
  // The save that creates a module named before it existed gives it its Main, as Save As does.
  if (newFile_) module_file::WriteProperties(properties_, module);
  module_file::WriteLines(table_, module);
  module.Save();
}

std::string ModuleDocument::SavedBytes() const {
  profile::ProfileWriter module(fileName_, fileName_.empty()
                                               ? profile::ProfileWriter::Start::kEmpty
                                               : profile::ProfileWriter::Start::kFromFile);
  module_file::WriteLines(table_, module);
  return module.Content();
}

void ModuleDocument::Save() {
  Write(fileName_);
  newFile_ = false;
  Know();
  history_.setClean();
}

// Nothing to write is a table with no text in it and nothing to copy, so that Save As of an empty
// new module creates no file.
void ModuleDocument::SaveAs(const fs::path& file) {
  std::error_code error;
  const bool copy = !fs::exists(file, error);
  const std::optional<std::string> source =
      copy && !fileName_.empty() ? ContentOf(fileName_) : std::nullopt;
  const bool written = module_file::HasLines(table_) || (source && !source->empty());
  if (written) {
    std::optional<profile::ProfileWriter> module;
    if (source) {
      module.emplace(file, *source);
    } else {
      module.emplace(file);
    }
    // A module's Main comes first, as authors write it.
    if (copy && !source) module_file::WriteProperties(properties_, *module);
    module_file::WriteLines(table_, *module);
    module->Save();
  }
  fileName_ = file;
  newFile_ = !written && IsNameToCome(file);
  Know();
  history_.setClean();
  Q_EMIT FileChanged();
}

// One save for all sixteen keys, so that a failed write leaves the module file as it was. A file
// another program changed stays changed for the next Save, which asks before it writes the rows.
void ModuleDocument::SetProperties(module_file::Properties properties) {
  const bool known = !ChangedOnDisk();
  profile::ProfileWriter module(fileName_);
  module_file::WriteProperties(properties, module);
  module.Save();
  properties_ = std::move(properties);
  newFile_ = false;
  if (known) Know();
}

void ModuleDocument::EditRow(std::int32_t row, const ModuleTable::Row& cells) {
  if (table_.CellsOf(row) == cells) return;
  Change(std::string(kEditStep) + IntToText(row + 1), {{row, cells}}, table_.RowCount());
}

// The new row keeps a line that a module with gaps left there; an empty one gets its number. A
// table that is one row with nothing in it, as New leaves it, has no line yet: its row becomes the
// first.
void ModuleDocument::AddLine() {
  const bool blank = table_.RowCount() == 1 && !module_file::HasLines(table_);
  const std::int32_t row = blank ? 0 : table_.RowCount();
  ModuleTable::Row cells = table_.CellsOf(row);
  if (cells[ModuleTable::kLine].empty()) cells[ModuleTable::kLine] = IntToText(row + 1);
  Change(std::string(kAddStep) + IntToText(row + 1), {{row, std::move(cells)}}, row + 1);
}

void ModuleDocument::Change(const std::string& caption, Rows rows, std::int32_t rowCount) {
  history_.push(new Step(table_, caption, std::move(rows), rowCount));
}

ModuleDocument& ProgramDocument() {
  static ModuleDocument document(SharedModuleTable());
  return document;
}
