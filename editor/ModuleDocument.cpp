#include "editor/ModuleDocument.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/LineRules.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEditStep = "правка строки "_cp;
constexpr std::string_view kForeignLetters =
    "Модуль не сохранён: в строках %s есть буквы, которых нет в Windows-1251 (в таблице они стоят как «?»). Замените их и сохраните снова."_cp;
constexpr std::string_view kAddStep = "новая строка "_cp;
constexpr std::string_view kDeleteStep = "удаление "_cp;
constexpr std::string_view kCutStep = "вырезание "_cp;
constexpr std::string_view kMoveStep = "перемещение "_cp;
constexpr std::string_view kUp = " вверх"_cp;
constexpr std::string_view kDown = " вниз"_cp;
constexpr std::string_view kDuplicateStep = "копия "_cp;
constexpr std::string_view kPasteStep = "вставка "_cp;
const ModuleTable::Row kBlankRow{};

// The line a cell names by number, or none.
std::optional<std::int32_t> LineNumber(const std::string& cell) {
  const lines::Jump jump = lines::JumpOf(cell);
  if (jump.kind != lines::Jump::kLine) return std::nullopt;
  return jump.line;
}

// The name of a step on Rows: Action, "строки 7" or "строк 7–9", and After.
std::string StepName(std::string_view action, ModuleDocument::Span rows,
                     std::string_view after = {}) {
  std::string name(action);
  name += rows.count == 1 ? "строки "_cp : "строк "_cp;
  name += IntToText(rows.first + 1);
  if (rows.count > 1) name += "\x96" + IntToText(rows.first + rows.count);
  return name.append(after);
}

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
  // A cell changed in place adds no row, so the walk over the rows stays valid.
  for (const auto& [row, cells] : table.WrittenRows()) {
    if (row < 0) continue;
    if (row >= module_file::kEditorLines) break;
    bool dropped = false;
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      const std::string& cell = cells[static_cast<std::size_t>(column)];
      if (cell.find('\0') == std::string::npos) continue;
      std::string text = cell;
      text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
      table.SetCell(column, row, std::move(text));
      dropped = true;
    }
    if (dropped) lines.push_back(row + 1);
  }
  return lines;
}

// The NUL characters of the properties removed: true when there were any.
bool DropNul(module_file::Properties& properties) {
  bool dropped = false;
  for (const module_file::PropertyKey& key : module_file::kPropertyKeys) {
    std::string& value = properties.*key.field;
    const auto kept = std::remove(value.begin(), value.end(), '\0');
    dropped = dropped || kept != value.end();
    value.erase(kept, value.end());
  }
  return dropped;
}

// The content of File when it can be read.
std::optional<std::string> ContentOf(const fs::path& file) {
  try {
    return files::ReadAll(file);
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The rows whose cells, read as UTF-8, have letters the code page lacks.
std::set<std::int32_t> RowsWithForeignLetters(const profile::ProfileReader& utf8) {
  std::set<std::int32_t> rows;
  for (std::int32_t k = 1; k <= module_file::kEditorLines; ++k) {
    const std::string section = IntToText(k);
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      const std::string value = utf8.ReadString(section, module_file::LineKey(column), "");
      if (!cp1251::Unrepresentable(QString::fromUtf8(value)).isEmpty()) rows.insert(k - 1);
    }
  }
  return rows;
}

std::string RowList(const std::set<std::int32_t>& rows) {
  std::string list;
  for (const std::int32_t row : rows) list += (list.empty() ? "" : ", ") + IntToText(row + 1);
  return list;
}

}  // namespace

// A change of the rows, kept as the rows it touches before and after, the row count before and
// after, and which rows hold letters the code page lacks before and after; undoing writes the rows
// as they were back, and with them the rows a save must refuse.
class ModuleDocument::Step : public QUndoCommand {
 public:
  Step(ModuleTable& table, std::set<std::int32_t>& foreign, const std::string& caption, Rows after,
       std::int32_t countAfter, std::set<std::int32_t> foreignAfter)
      : QUndoCommand(cp1251::ToUnicode(caption)),
        table_(table),
        foreign_(foreign),
        after_(std::move(after)),
        countBefore_(table.RowCount()),
        countAfter_(countAfter),
        foreignBefore_(foreign),
        foreignAfter_(std::move(foreignAfter)) {
    for (const auto& [row, cells] : after_) before_.emplace(row, table.CellsOf(row));
  }

  void redo() override {
    foreign_ = foreignAfter_;
    Apply(after_, countAfter_);
  }
  void undo() override {
    foreign_ = foreignBefore_;
    Apply(before_, countBefore_);
  }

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
  std::set<std::int32_t>& foreign_;
  Rows before_;
  Rows after_;
  std::int32_t countBefore_;
  std::int32_t countAfter_;
  std::set<std::int32_t> foreignBefore_;
  std::set<std::int32_t> foreignAfter_;
};

ModuleDocument::ModuleDocument(ModuleTable& table, QObject* parent)
    : QObject(parent),
      table_(table),
      properties_(module_file::ReadProperties(profile::ProfileReader())) {
  connect(&known_, &KnownFile::ChangedElsewhere, this, &ModuleDocument::ChangedElsewhere);
}

ModuleDocument::~ModuleDocument() = default;

void ModuleDocument::Begin(fs::path file, bool newFile, const files::Identity& identity) {
  if (newFile || file.empty()) heldLines_.clear();
  cut_.reset();
  history_.clear();
  if (base_) history_.resetClean();
  fileName_ = std::move(file);
  newFile_ = newFile;
  Know(identity);
  Q_EMIT Reset();
}

bool ModuleDocument::ChangedOnDisk() const {
  return known_.ChangedOnDisk();
}

void ModuleDocument::Know(const files::Identity& identity) {
  known_.Know(fileName_, identity);
}

void ModuleDocument::New() {
  ReadModule({}, Encoding::kCodePage);
  Begin({}, false, {});
}

void ModuleDocument::Open(const fs::path& file, const Recoding& recode) {
  save_file::RemoveStaleTemporaries(file);
  if (IsNameToCome(file)) {
    ReadModule({}, Encoding::kCodePage);
    Begin(file, true, {});
    return;
  }
  if (files::IsTooLarge(file)) {
    throw Error(std::string("Не удалось открыть «"_cp) + paths::Display(file) +
                std::string("»: "_cp) + module_file::TooLargeReason(true));
  }
  files::Snapshot snapshot = files::ReadSnapshot(file);
  const Encoding written = WrittenEncoding(snapshot.bytes);
  const Encoding read =
      written == Encoding::kCodePage || !recode ? Encoding::kCodePage : recode(written);
  ReadModule(snapshot.bytes, read);
  Begin(file, false, snapshot.identity);
  // The table no longer holds what the file does.
  if (!droppedNulLines_.empty()) history_.resetClean();
}

void ModuleDocument::ReadModule(const std::string& bytes, Encoding encoding) {
  base_.reset();
  foreignRows_.clear();
  if (encoding != Encoding::kCodePage) {
    const std::string_view utf8 = cp1251::WithoutBom(bytes);
    const QString text = encoding == Encoding::kUtf16
                             ? cp1251::FromUtf16Le(bytes)
                             : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    base_ = cp1251::FromUnicode(text);
    foreignRows_ = RowsWithForeignLetters(profile::ProfileReader::FromBytes(text.toStdString()));
  }
  const profile::ProfileReader module = profile::ProfileReader::FromBytes(base_ ? *base_ : bytes);
  module_file::ReadEditorLines(module, table_);
  droppedNulLines_ = DropNul(table_);
  properties_ = module_file::ReadProperties(module);
  droppedNulInProperties_ = DropNul(properties_);
  hidden_ = module_file::LinesBeyond(module, module_file::kEditorLines);
  heldLines_ = module_file::HeldLines(table_, false);
}

// A letter the code page lacks is never written as "?" unseen: the author changes the rows first.
void ModuleDocument::RefuseForeignLetters() const {
  if (foreignRows_.empty()) return;
  std::string message(kForeignLetters);
  message.replace(message.find("%s"), 2, RowList(foreignRows_));
  throw Error(message);
}

profile::ProfileWriter ModuleDocument::Writer(const fs::path& file) const {
  RefuseForeignLetters();
  return Base(file);
}

profile::ProfileWriter ModuleDocument::Base(const fs::path& file) const {
  if (base_) return profile::ProfileWriter(file, *base_);
  if (file.empty()) return profile::ProfileWriter(file, profile::ProfileWriter::Start::kEmpty);
  return profile::ProfileWriter(file);
}

// The file stays as it is until the author saves; the lines are those of the recovery.
void ModuleDocument::Recover(const fs::path& file, const std::string& content,
                             const std::optional<files::Identity>& known) {
  ReadModule(content, Encoding::kCodePage);
  base_ = content;
  Begin(file, !file.empty() && IsNameToCome(file), known.value_or(files::IdentityOf(file)));
  history_.resetClean();
  known_.LookAgain();
}

// The rows always write keys, so there is always a file written to know.
files::Identity ModuleDocument::Write(const std::optional<files::Identity>& expected) {
  profile::ProfileWriter module = Writer(fileName_);
  // The save that creates a module named before it existed gives it its Main, as Save As does.
  if (newFile_) module_file::WriteProperties(properties_, module);
  WriteRows(module);
  const std::optional<files::Identity> written = module.Save(expected);
  heldLines_ = module_file::HeldLines(table_, true);
  base_.reset();
  return written ? *written : known_.Identity();
}

// The lines deleted since the file was read go from it, also from a copy of it.
void ModuleDocument::WriteRows(profile::ProfileWriter& module) const {
  module_file::WriteLines(table_, module);
  module_file::EraseDroppedLines(table_, heldLines_, module);
}

// As Write would, short of the file: the Main a new module gets is the editor's, not the checks',
// and a recovery restored gets it from that save.
std::string ModuleDocument::SavedBytes() const {
  profile::ProfileWriter module = Base(fileName_);
  WriteRows(module);
  return module.Content();
}

void ModuleDocument::Save(Overwrite overwrite) {
  const files::Identity written = Write(known_.Expected(overwrite));
  newFile_ = false;
  Know(written);
  history_.setClean();
}

// Nothing to write is a table with no text in it and nothing to copy, so that Save As of an empty
// new module creates no file.
void ModuleDocument::SaveAs(const fs::path& file) {
  std::error_code error;
  const bool copy = !fs::exists(file, error);
  // What the current file holds besides the table goes along; a recoded module's is its recoding.
  std::optional<std::string> source;
  if (copy && base_) source = *base_;
  if (copy && !base_ && !fileName_.empty()) source = ContentOf(fileName_);
  const bool written = module_file::HasLines(table_) || (source && !source->empty());
  files::Identity identity = written ? files::Identity{} : files::IdentityOf(file);
  if (written) {
    RefuseForeignLetters();
    profile::ProfileWriter module =
        source ? profile::ProfileWriter(file, *source) : profile::ProfileWriter(file);
    // A module's Main comes first, as authors write it.
    if (copy && !source) module_file::WriteProperties(properties_, module);
    WriteRows(module);
    identity = module.Save(module.Started()).value_or(files::Identity{});
    heldLines_ = module_file::HeldLines(table_, true);
    base_.reset();
  }
  fileName_ = file;
  newFile_ = !written && IsNameToCome(file);
  Know(identity);
  history_.setClean();
  Q_EMIT FileChanged();
}

// One save for all sixteen keys, so that a failed write leaves the module file as it was. A file
// another program changed stays changed for the next Save, which asks before it writes the rows.
void ModuleDocument::SetProperties(module_file::Properties properties) {
  const bool known = !ChangedOnDisk();
  profile::ProfileWriter module = Writer(fileName_);
  module_file::WriteProperties(properties, module);
  const std::optional<files::Identity> written =
      module.Save(known ? known_.Identity() : module.Started());
  base_.reset();
  properties_ = std::move(properties);
  newFile_ = false;
  if (known && written) Know(*written);
}

// A row edited into a line without a number, as the blank row of a new module is, gets the number
// the save would give it, so that the map and the checks see the line before it is saved.
void ModuleDocument::EditRow(std::int32_t row, const ModuleTable::Row& cells) {
  ModuleTable::Row line = cells;
  line[ModuleTable::kLine] = module_file::LineNumber(cells, row);
  if (table_.CellsOf(row) == line) return;
  Change(std::string(kEditStep) + IntToText(row + 1), {{row, std::move(line)}}, table_.RowCount());
}

// The new row keeps a line that a module with gaps left there; an empty one gets its number. A
// table that is one row with nothing in it, as New leaves it, has no line yet: its row becomes the
// first.
bool ModuleDocument::AddLine() {
  const bool blank = table_.RowCount() == 1 && !module_file::HasLines(table_);
  const std::int32_t row = blank ? 0 : table_.RowCount();
  if (row >= module_file::kEditorLines) return false;
  ModuleTable::Row cells = table_.CellsOf(row);
  if (cells[ModuleTable::kLine].empty()) cells[ModuleTable::kLine] = IntToText(row + 1);
  Change(std::string(kAddStep) + IntToText(row + 1), {{row, std::move(cells)}}, row + 1);
  return true;
}

bool ModuleDocument::Fits(std::int32_t added) const {
  return Extent() + added <= module_file::kEditorLines;
}

std::int32_t ModuleDocument::Extent() const {
  for (std::int32_t row = module_file::kEditorLines - 1; row >= table_.RowCount(); --row) {
    if (table_.CellsOf(row) != kBlankRow) return row + 1;
  }
  const bool blank = table_.RowCount() == 1 && table_.CellsOf(0) == kBlankRow;
  return blank ? 0 : table_.RowCount();
}

std::vector<ModuleDocument::Placed> ModuleDocument::Kept(std::int32_t first,
                                                         std::int32_t end) const {
  std::vector<Placed> rows;
  for (std::int32_t row = first; row < end; ++row) rows.push_back({row, {}});
  return rows;
}

std::vector<ModuleTable::Row> ModuleDocument::CellsOf(Span rows) const {
  std::vector<ModuleTable::Row> cells;
  for (std::int32_t row = rows.first; row < rows.first + rows.count; ++row) {
    cells.push_back(table_.CellsOf(row));
  }
  return cells;
}

std::map<std::int32_t, std::vector<std::int32_t>> ModuleDocument::JumpsInto(Span rows) const {
  std::map<std::int32_t, std::vector<std::int32_t>> jumps;
  const std::int32_t extent = Extent();
  for (std::int32_t row = 0; row < extent; ++row) {
    if (row >= rows.first && row < rows.first + rows.count) continue;
    const std::optional<std::int32_t> line = LineNumber(table_.Cell(ModuleTable::kGo, row));
    if (line && *line > rows.first && *line <= rows.first + rows.count) {
      jumps[*line - 1].push_back(row);
    }
  }
  return jumps;
}

std::optional<ModuleDocument::Span> ModuleDocument::InsertLine(std::int32_t row) {
  const std::int32_t extent = Extent();
  const std::int32_t at = std::clamp(row, 0, extent);
  std::vector<Placed> order = Kept(0, at);
  order.push_back({-1, {}});
  for (const Placed& rest : Kept(at, extent)) order.push_back(rest);
  return Restructure(std::string(kAddStep) + IntToText(at + 1), std::move(order), {at, 1});
}

std::optional<ModuleDocument::Span> ModuleDocument::DeleteLines(Span rows) {
  return Remove(rows, kDeleteStep);
}

// What the cut takes is kept, so that pasting the same rows back into this table moves them.
std::optional<ModuleDocument::Span> ModuleDocument::CutLines(Span rows) {
  Arrangement before = Current();
  std::vector<ModuleTable::Row> taken = CellsOf(rows);
  const std::optional<Span> left = Remove(rows, kCutStep);
  if (left) cut_ = Cut{rows, std::move(before), std::move(taken), Current().rows};
  return left;
}

// The row that takes the place of the rows removed is selected after, or the last one.
std::optional<ModuleDocument::Span> ModuleDocument::Remove(Span rows, std::string_view action) {
  const std::int32_t extent = Extent();
  if (rows.count <= 0 || rows.first < 0 || rows.first + rows.count > extent) return std::nullopt;
  std::vector<Placed> order = Kept(0, rows.first);
  for (const Placed& rest : Kept(rows.first + rows.count, extent)) order.push_back(rest);
  const auto left = static_cast<std::int32_t>(order.size());
  const Span after = left == 0 ? Span{0, 0} : Span{std::min(rows.first, left - 1), 1};
  return Restructure(StepName(action, rows), std::move(order), after);
}

std::optional<ModuleDocument::Span> ModuleDocument::MoveUp(Span rows) {
  const std::int32_t extent = Extent();
  if (rows.count <= 0 || rows.first <= 0 || rows.first + rows.count > extent) return std::nullopt;
  std::vector<Placed> order = Kept(0, rows.first - 1);
  for (const Placed& moved : Kept(rows.first, rows.first + rows.count)) order.push_back(moved);
  order.push_back({rows.first - 1, {}});
  for (const Placed& rest : Kept(rows.first + rows.count, extent)) order.push_back(rest);
  return Restructure(StepName(kMoveStep, rows, kUp), std::move(order),
                     {rows.first - 1, rows.count});
}

std::optional<ModuleDocument::Span> ModuleDocument::MoveDown(Span rows) {
  const std::int32_t extent = Extent();
  const std::int32_t end = rows.first + rows.count;
  if (rows.count <= 0 || rows.first < 0 || end >= extent) return std::nullopt;
  std::vector<Placed> order = Kept(0, rows.first);
  order.push_back({end, {}});
  for (const Placed& moved : Kept(rows.first, end)) order.push_back(moved);
  for (const Placed& rest : Kept(end + 1, extent)) order.push_back(rest);
  return Restructure(StepName(kMoveStep, rows, kDown), std::move(order),
                     {rows.first + 1, rows.count});
}

std::optional<ModuleDocument::Span> ModuleDocument::Duplicate(Span rows) {
  const std::int32_t extent = Extent();
  const std::int32_t end = rows.first + rows.count;
  if (rows.count <= 0 || rows.first < 0 || end > extent) return std::nullopt;
  std::vector<Placed> order = Kept(0, end);
  for (std::int32_t row = rows.first; row < end; ++row) {
    order.push_back({-1, table_.CellsOf(row), foreignRows_.contains(row)});
  }
  for (const Placed& rest : Kept(end, extent)) order.push_back(rest);
  return Restructure(StepName(kDuplicateStep, rows), std::move(order), {end, rows.count});
}

std::optional<ModuleDocument::Span> ModuleDocument::Paste(std::int32_t row,
                                                          std::vector<ModuleTable::Row> cells) {
  const std::int32_t extent = Extent();
  const std::int32_t at = std::clamp(row, 0, extent);
  const auto count = static_cast<std::int32_t>(cells.size());
  for (ModuleTable::Row& pasted : cells) {
    for (std::string& cell : pasted) {
      std::replace(cell.begin(), cell.end(), '\r', '\n');
      std::replace(cell.begin(), cell.end(), '\n', '|');
    }
  }
  if (cut_ && cells == cut_->taken && Current().rows == cut_->left) return MoveCut(at);
  std::vector<Placed> order = Kept(0, at);
  for (ModuleTable::Row& pasted : cells) order.push_back({-1, std::move(pasted)});
  for (const Placed& rest : Kept(at, extent)) order.push_back(rest);
  return Restructure(StepName(kPasteStep, {at, count}), std::move(order), {at, count});
}

// The rows cut, pasted back at At of the table they left, which nothing changed since: the rows
// as they were before the cut, the cut ones moved to At, so that every jump, theirs and those of
// the rest, leads to the line it led to before the cut.
std::optional<ModuleDocument::Span> ModuleDocument::MoveCut(std::int32_t at) {
  const Cut cut = *std::exchange(cut_, std::nullopt);
  const auto extent = static_cast<std::int32_t>(cut.before.rows.size());
  std::vector<Placed> rest = Kept(0, cut.rows.first);
  for (const Placed& after : Kept(cut.rows.first + cut.rows.count, extent)) rest.push_back(after);
  std::vector<Placed> order(rest.begin(), rest.begin() + at);
  for (const Placed& moved : Kept(cut.rows.first, cut.rows.first + cut.rows.count)) {
    order.push_back(moved);
  }
  order.insert(order.end(), rest.begin() + at, rest.end());
  return Restructure(StepName(kPasteStep, {at, cut.rows.count}), std::move(order),
                     {at, cut.rows.count}, cut.before);
}

ModuleDocument::Arrangement ModuleDocument::Current() const {
  return {CellsOf({0, Extent()}), foreignRows_};
}

// The rows in their new Order, every line numbered by its place and every line jump led to where
// its row went, as one step.
std::optional<ModuleDocument::Span> ModuleDocument::Restructure(const std::string& caption,
                                                                std::vector<Placed> order,
                                                                Span made) {
  return Restructure(caption, std::move(order), made, Current());
}

// Order's rows are those of From, whose numbering their jumps follow.
std::optional<ModuleDocument::Span> ModuleDocument::Restructure(const std::string& caption,
                                                                std::vector<Placed> order,
                                                                Span made,
                                                                const Arrangement& from) {
  const auto extent = static_cast<std::int32_t>(from.rows.size());
  const auto count = static_cast<std::int32_t>(order.size());
  if (count > module_file::kEditorLines) return std::nullopt;
  std::map<std::int32_t, std::int32_t> placeOf;  // by the row's number before
  std::map<std::int32_t, std::int32_t> copyOf;   // by the number of the line copied
  for (std::int32_t place = 0; place < count; ++place) {
    Placed& row = order[static_cast<std::size_t>(place)];
    if (row.from >= 0) {
      placeOf.emplace(row.from, place);
      row.cells = from.rows[static_cast<std::size_t>(row.from)];
    } else if (const auto line = LineNumber(row.cells[ModuleTable::kLine])) {
      copyOf.emplace(*line, place);
    }
  }
  Rows rows;
  std::set<std::int32_t> foreign;
  for (std::int32_t place = 0; place < std::max(count, Extent()); ++place) {
    if (place >= count) {
      rows.emplace(place, kBlankRow);
      continue;
    }
    const Placed& row = order[static_cast<std::size_t>(place)];
    if (row.foreign || from.foreign.contains(row.from)) foreign.insert(place);
    ModuleTable::Row cells = row.cells;
    if (row.from < 0 || cells != kBlankRow) cells[ModuleTable::kLine] = IntToText(place + 1);
    std::string& go = cells[ModuleTable::kGo];
    if (const auto line = LineNumber(go)) {
      const auto copy = copyOf.find(*line);
      const auto moved = placeOf.find(*line - 1);
      if (row.from < 0 && copy != copyOf.end()) {
        go = IntToText(copy->second + 1);
      } else if (moved != placeOf.end()) {
        go = IntToText(moved->second + 1);
      } else if (*line <= extent) {
        go.clear();
      }
    }
    rows.emplace(place, std::move(cells));
  }
  Push(caption, std::move(rows), std::max(count, 1), std::move(foreign));
  return made;
}

// A row the author changed has had its letters seen to.
void ModuleDocument::Change(const std::string& caption, Rows rows, std::int32_t rowCount) {
  std::set<std::int32_t> foreign = foreignRows_;
  for (const auto& [row, cells] : rows) {
    if (cells != table_.CellsOf(row)) foreign.erase(row);
  }
  Push(caption, std::move(rows), rowCount, std::move(foreign));
}

void ModuleDocument::Push(const std::string& caption, Rows rows, std::int32_t rowCount,
                          std::set<std::int32_t> foreign) {
  history_.push(
      new Step(table_, foreignRows_, caption, std::move(rows), rowCount, std::move(foreign)));
}

ModuleDocument::Encoding WrittenEncoding(std::string_view bytes) {
  if (cp1251::IsUtf16Le(bytes)) return ModuleDocument::Encoding::kUtf16;
  if (cp1251::IsUtf8Text(cp1251::WithoutBom(bytes))) return ModuleDocument::Encoding::kUtf8;
  return ModuleDocument::Encoding::kCodePage;
}

ModuleDocument& ProgramDocument() {
  static ModuleDocument document(SharedModuleTable());
  return document;
}
