/*
 * Keeps a set of radio buttons in step with a list of texts and lays them out in a grid. SetItems
 * rebuilds the buttons, carries the selected index over and calls Arrange, which also runs on a
 * change of columns, size or font. While there are no buttons the selection lives in pending_,
 * afterwards in the button group.
 */
#include "editor/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <algorithm>

#include "platform/ErrorBoundary.h"

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  // idClicked comes from a click and not from setChecked, so SetItemIndex raises no Clicked.
  connect(group_, &QButtonGroup::idClicked, this, [this] { Q_EMIT Clicked(); });
}

void RadioGroup::SetItems(const QStringList& items) {
  // Read before the buttons go, since the group loses its checked button with them.
  const int selected = ItemIndex();
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  items_ = items;
  for (int i = 0; i < items_.size(); ++i) {
    auto* button = new QRadioButton(items_[i], this);
    button->setObjectName(QStringLiteral("Item") + QString::number(i));
    group_->addButton(button, i);
    buttons_.push_back(button);
    button->show();
  }
  SetItemIndex(selected);
  Arrange();
}

void RadioGroup::SetColumns(int columns) {
  columns_ = std::max(columns, 1);
  Arrange();
}

int RadioGroup::ItemIndex() const {
  return buttons_.empty() ? pending_ : group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  if (buttons_.empty()) {
    pending_ = index;
    return;
  }
  if (index >= 0 && index < Count()) {
    Button(index)->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked whatever is asked of the button itself.
  if (QAbstractButton* checked = group_->checkedButton()) {
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  Guarded([this] { Arrange(); });
}

void RadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) Guarded([this] { Arrange(); });
}

// Columns are filled from the top, each as tall as the tallest; the rows share the height below
// the title, the odd pixels split above and below them.
void RadioGroup::Arrange() {
  if (buttons_.empty()) return;
  const int count = Count();
  // Rounded up: 5 items in 2 columns take 3 rows, so item 4 lands in column 1, row 1.
  const int rows = (count + columns_ - 1) / columns_;
  const int titleHeight = fontMetrics().height();
  const int buttonWidth = (width() - 10) / columns_;
  // Held at 0 so that a box lower than its title does not give the buttons a negative height.
  const int free = std::max(height() - titleHeight - 5, 0);
  const int buttonHeight = free / rows;
  const int top = titleHeight + 1 + (free % rows) / 2;
  for (int i = 0; i < count; ++i) {
    Button(i)->setGeometry((i / rows) * buttonWidth + 8, (i % rows) * buttonHeight + top,
                           buttonWidth, buttonHeight);
  }
}
