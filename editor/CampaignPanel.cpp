/*
 * Turns the campaign script into a tree: one top-level row for each script line, then a heading
 * whose children are the modules no line reached. Show fills items_ and unused_ first and builds
 * the rows from them, so the index of a line's row is also its index in items_ and in the script.
 * Selection and double clicks rely on that match; the heading, added last, falls just past the end
 * of items_.
 */
#include "editor/CampaignPanel.h"

#include "platform/GameFolder.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>
#include <filesystem>
#include <set>

#include "editor/MapColours.h"
#include "editor/ModuleChecks.h"
#include "engine/ModuleList.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

const QColor kMissing = map_colours::kBrokenInk;
const QColor kAside = map_colours::kAsideInk;

bool PlaysModule(script_line::Line::Kind kind) {
  return kind == script_line::Line::kModule || kind == script_line::Line::kEncounter;
}

// The Index-th line of the script, from 0, with the errors and warnings of the module it plays;
// the module's name goes into Named when the game folder has it.
CampaignPanel::Item ItemOf(const GameFolder& folder, const std::string& language,
                           const module_list::Modules& modules, std::int32_t index,
                           const std::string& line, const std::vector<check::Finding>& findings,
                           std::set<std::string>& named) {
  using Item = CampaignPanel::Item;
  const script_line::Line read = script_line::Read(line);
  Item item;
  item.line = index + 1;
  item.kind = read.kind;
  // Other kinds of line keep the defaults: no name, not existing, no counts.
  if (!PlaysModule(read.kind)) return item;
  item.name = read.module;
  // The list's own spelling of the name is kept, because Show looks up names from that same list
  // in this set.
  if (const module_list::Module* module = modules.Reached(read.module)) named.insert(module->name);
  const fs::path file = folder.ModulePath(language, read.module);
  item.exists = files::IsReadable(file);
  // Stays empty for a missing file, and the loop below then skips every finding, leaving both
  // counts at 0.
  const std::string checked = item.exists ? CheckerName(folder, file) : std::string();
  for (const check::Finding& finding : findings) {
    if (checked.empty() || finding.file != checked) continue;
    item.errors += finding.severity == check::Severity::kError ? 1 : 0;
    item.warnings += finding.severity == check::Severity::kWarning ? 1 : 0;
  }
  return item;
}

}  // namespace

CampaignPanel::CampaignPanel(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setColumnCount(3);
  setHeaderLabels({QString::fromUtf8("Сценарий"), QString::fromUtf8("Ошибки"),
                   QString::fromUtf8("Предупреждения")});
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  setColumnWidth(1, 60);
  setColumnWidth(2, 60);
}

const char* CampaignPanel::KindName(script_line::Line::Kind kind) {
  switch (kind) {
    case script_line::Line::kModule:
      return "module";
    case script_line::Line::kEncounter:
      return "encounter";
    case script_line::Line::kComment:
      return "comment";
    case script_line::Line::kStop:
      break;
  }
  return "stop";
}

void CampaignPanel::Show(const GameFolder& folder, const std::vector<std::string>& lines,
                         const std::string& language, const std::vector<check::Finding>& findings) {
  // Read before anything is rebuilt: CurrentLine needs the old rows and the old items_, and
  // clear() drops the current item.
  const std::optional<std::size_t> current = CurrentLine();
  const module_list::Modules modules = module_list::List(folder, language);
  std::set<std::string> named;
  items_.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    items_.push_back(
        ItemOf(folder, language, modules, static_cast<std::int32_t>(i), lines[i], findings, named));
  }
  unused_.clear();
  for (const module_list::Module& module : modules.modules) {
    if (!named.contains(module.name)) unused_.push_back(module.name);
  }
  clear();
  // The line rows must come before the heading, or row indexes would no longer match items_.
  for (std::size_t i = 0; i < items_.size(); ++i) AddLineRow(items_[i], lines[i]);
  AddUnusedRows();
  if (current && *current < items_.size()) SetCurrentLine(*current);
}

void CampaignPanel::AddLineRow(const Item& item, const std::string& line) {
  auto* row = new QTreeWidgetItem(this);
  row->setText(0, cp1251::ToUnicode(line));
  const bool playsModule = PlaysModule(item.kind);
  // The counts stay blank, rather than 0, for a missing module, which could not be checked.
  if (playsModule && item.exists) {
    row->setText(1, QString::number(item.errors));
    row->setText(2, QString::number(item.warnings));
  }
  if (playsModule && !item.exists) {
    row->setForeground(0, kMissing);
    row->setToolTip(0, QString::fromUtf8("Такого модуля нет"));
  }
  if (!playsModule) row->setForeground(0, kAside);
}

void CampaignPanel::AddUnusedRows() {
  unusedHeading_ = new QTreeWidgetItem(this);
  unusedHeading_->setText(0, QString::fromUtf8("Не в кампании"));
  unusedHeading_->setFlags(Qt::ItemIsEnabled);
  QFont bold = font();
  bold.setBold(true);
  unusedHeading_->setFont(0, bold);
  for (const std::string& name : unused_) {
    auto* module = new QTreeWidgetItem(unusedHeading_);
    module->setText(0, cp1251::ToUnicode(name));
  }
  unusedHeading_->setExpanded(true);
}

std::optional<std::size_t> CampaignPanel::CurrentLine() const {
  QTreeWidgetItem* item = currentItem();
  // Modules under the heading have a parent and stand for no line of the script.
  if (item == nullptr || item->parent() != nullptr) return std::nullopt;
  const int index = indexOfTopLevelItem(item);
  // Rules out the heading: with 3 script lines it is top-level row 3, equal to items_.size().
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void CampaignPanel::SetCurrentLine(std::size_t line) {
  if (line < items_.size()) setCurrentItem(topLevelItem(static_cast<int>(line)));
}

void CampaignPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded([&] {
    QTreeWidget::mouseDoubleClickEvent(event);
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item == nullptr) return;
    // A top-level row has a null parent, and so would match the heading while that is still null,
    // before the first Show; hence the second test.
    if (item->parent() == unusedHeading_ && unusedHeading_ != nullptr) {
      Q_EMIT UnusedChosen(unusedHeading_->indexOfChild(item));
      return;
    }
    const int line = indexOfTopLevelItem(item);
    if (line >= 0 && static_cast<std::size_t>(line) < items_.size()) Q_EMIT LineChosen(line);
  });
}
