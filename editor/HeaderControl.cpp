/*
 * Shows titles from its own small model as a header without a table behind it, and holds each
 * section to its own maximum width. SetSections fills titles, maxima and widths under the same
 * index; a resize, by code or by the user, comes back through sectionResized to KeepWithinMaximum.
 */
#include "editor/HeaderControl.h"

HeaderControl::HeaderControl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setModel(&titles_);
  setSectionsClickable(false);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSectionResizeMode(QHeaderView::Interactive);
  setStretchLastSection(false);
  connect(this, &QHeaderView::sectionResized, this, &HeaderControl::KeepWithinMaximum);
}

void HeaderControl::SetSections(const std::vector<Section>& sections) {
  titles_.clear();
  titles_.setColumnCount(static_cast<int>(sections.size()));
  maxWidths_.clear();
  for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
    titles_.setHorizontalHeaderItem(i, new QStandardItem(sections[i].text));
    // The maximum is stored before the resize, whose signal runs KeepWithinMaximum at once: a
    // width of 300 with a maximum of 200 ends at 200.
    maxWidths_.push_back(sections[i].maxWidth);
    resizeSection(i, sections[i].width);
  }
}

QString HeaderControl::SectionText(int index) const {
  const QStandardItem* item = titles_.horizontalHeaderItem(index);
  return item != nullptr ? item->text() : QString();
}

QSize HeaderControl::sizeHint() const {
  return {0, height()};
}

// Qt's header knows one maximum for all its sections; each of ours has its own.
void HeaderControl::KeepWithinMaximum(int index, int, int newWidth) {
  if (index < 0 || index >= static_cast<int>(maxWidths_.size())) return;
  const int maxWidth = maxWidths_[static_cast<std::size_t>(index)];
  // This resize signals again, now with newWidth equal to maxWidth, so the recursion ends there.
  if (maxWidth > 0 && newWidth > maxWidth) resizeSection(index, maxWidth);
}
