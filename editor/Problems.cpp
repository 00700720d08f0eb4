/*
 * Turns the checker's findings into rows of a tree widget and tells which section row the author
 * double-clicked. Place is pure: it maps the line of each module finding to a section through the
 * headers in the module's bytes, and puts what has no row at the end. Show keeps the list it is
 * given and makes one item per finding in the same order. The double click depends on that order,
 * since it uses the item's position as an index into the kept list.
 */
#include "editor/Problems.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>
#include <map>
#include <sstream>

#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"

namespace {

// The file's line of each section header "[N]" with a number, and the row N stands for.
std::map<std::int32_t, std::int32_t> SectionRows(const std::string& bytes) {
  std::map<std::int32_t, std::int32_t> rows;
  std::istringstream in(bytes);
  std::string text;
  for (std::int32_t line = 1; std::getline(in, text); ++line) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.size() < 3 || text.front() != '[' || text.back() != ']') continue;
    const std::string number = text.substr(1, text.size() - 2);
    // A header such as "[Main]" gets -1 rather than being skipped, so that findings below it don't
    // fall to the numbered section above. The limit of six digits keeps std::stoi within range.
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        number.size() > 6) {
      rows[line] = -1;
      continue;
    }
    rows[line] = std::stoi(number) - 1;
  }
  return rows;
}

}  // namespace

std::string SeverityCaption(check::Severity severity) {
  switch (severity) {
    case check::Severity::kError:
      return std::string("ошибка"_cp);
    case check::Severity::kWarning:
      return std::string("предупреждение"_cp);
    case check::Severity::kNote:
      break;
  }
  return std::string("замечание"_cp);
}

ProblemsList::ProblemsList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setColumnCount(3);
  setHeaderLabels(
      {QString::fromUtf8("Вид"), QString::fromUtf8("Строка"), QString::fromUtf8("Текст")});
  header()->setStretchLastSection(true);
  setColumnWidth(0, 110);
  setColumnWidth(1, 60);
}

std::vector<story_map::RowFinding> ProblemsList::Place(
    const std::vector<check::Finding>& module, const std::string& moduleBytes,
    const std::vector<check::Finding>& campaign) {
  std::vector<story_map::RowFinding> onRows;
  std::vector<story_map::RowFinding> elsewhere;
  const auto sections = SectionRows(moduleBytes);
  const auto elsewhereOf = [](const check::Finding& finding) {
    std::string where = finding.file;
    if (finding.line > 0) where += ":" + std::to_string(finding.line);
    return story_map::RowFinding{-1, finding.severity, where + ": " + finding.text, finding.code};
  };
  for (const check::Finding& finding : module) {
    std::int32_t row = -1;
    if (auto at = sections.upper_bound(finding.line); at != sections.begin()) {
      row = std::prev(at)->second;
    }
    if (row >= 0) {
      onRows.push_back({row, finding.severity, finding.text, finding.code});
    } else {
      elsewhere.push_back(elsewhereOf(finding));
    }
  }
  for (const check::Finding& finding : campaign) elsewhere.push_back(elsewhereOf(finding));
  // Stable, so that findings of one row stay in the order the checker gave them.
  std::stable_sort(onRows.begin(), onRows.end(),
                   [](const auto& a, const auto& b) { return a.row < b.row; });
  // Appended after the sort, as their row of -1 would otherwise put them first.
  onRows.insert(onRows.end(), elsewhere.begin(), elsewhere.end());
  return onRows;
}

void ProblemsList::Show(std::vector<story_map::RowFinding> findings) {
  findings_ = std::move(findings);
  clear();
  for (const story_map::RowFinding& finding : findings_) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, cp1251::ToUnicode(SeverityCaption(finding.severity)));
    if (finding.row >= 0) item->setText(1, QString::number(finding.row + 1));
    item->setText(2, cp1251::ToUnicode(finding.text));
    item->setToolTip(2, item->text(2));
    if (finding.severity == check::Severity::kError) item->setForeground(0, QColor(0xc0, 0, 0));
  }
}

void ProblemsList::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded([&] {
    QTreeWidget::mouseDoubleClickEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // A double click below the last item hits no index.
    if (!at.isValid()) return;
    const std::size_t index = static_cast<std::size_t>(at.row());
    if (index < findings_.size() && findings_[index].row >= 0) {
      Q_EMIT RowChosen(findings_[index].row);
    }
  });
}
