/*
 * Draws an item slot's highlight, turns a left click into a signal and describes slots and their
 * grid to screen readers. The flag that SetHighlighted keeps is read both by paintEvent and by the
 * slot's accessible state, so the drawn frame and the reported selection agree. The list interface
 * stores no slots but looks up the grid's direct ItemSlot children at each call, so their order
 * gives the child numbers.
 */
#include "shell/SlotImages.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include "shell/SlotSize.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/PictureBox.h"

namespace {

constexpr int kHighlightWidth = 2;

class AccessibleSlot : public QAccessibleWidget {
 public:
  explicit AccessibleSlot(ItemSlot* slot) : QAccessibleWidget(slot, QAccessible::ListItem) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = static_cast<const ItemSlot*>(widget())->IsHighlighted();
    return state;
  }
};

QAccessibleInterface* SlotInterface(const QString& className, QObject* object) {
  // Null leaves the object to other factories, and the name check is what makes the cast below
  // valid.
  if (className != QLatin1String("ItemSlot") || !object->isWidgetType()) return nullptr;
  return new AccessibleSlot(static_cast<ItemSlot*>(object));
}

class AccessibleSlotList : public QAccessibleWidget {
 public:
  explicit AccessibleSlotList(QWidget* grid) : QAccessibleWidget(grid, QAccessible::List) {}

  int childCount() const override { return static_cast<int>(Slots().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<ItemSlot*> slots = Slots();
    if (index < 0 || index >= slots.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(slots[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // An object that is no ItemSlot casts to null, which is not in the list, so the result is -1.
    return static_cast<int>(Slots().indexOf(qobject_cast<ItemSlot*>(child->object())));
  }

 private:
  // The grids make their slots in the order of their indices.
  QList<ItemSlot*> Slots() const {
    return widget()->findChildren<ItemSlot*>(Qt::FindDirectChildrenOnly);
  }
};

}  // namespace

ItemSlot::ItemSlot(QWidget* owner) : PictureBox(owner) {
  InstallAccessibleFactory<SlotInterface>();
  setFocusPolicy(Qt::ClickFocus);
}

void ItemSlot::SetHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  update();
  // The event says which state changed, not its new value; that is read from state(), so
  // highlighted_ must be set before the event goes out.
  QAccessible::State selected;
  selected.selected = true;
  QAccessibleStateChangeEvent changed(this, selected);
  QAccessible::updateAccessibility(&changed);
}

void ItemSlot::paintEvent(QPaintEvent* event) {
  PictureBox::paintEvent(event);
  if (!highlighted_) return;
  QPainter painter(this);
  painter.setPen(
      QPen(QColor(255, 255, 0), kHighlightWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on the rectangle's line, so without the inset half of it would be cut off.
  // A 48-pixel image gets a 46-pixel rectangle, stroked over pixels 0 to 1 and 46 to 47.
  const int inset = kHighlightWidth / 2;
  painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
}

void ItemSlot::mouseReleaseEvent(QMouseEvent* event) {
  PictureBox::mouseReleaseEvent(event);
  // Qt sends the release to the widget that took the press, even when the pointer has left it;
  // letting go outside is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Q_EMIT Clicked();
  }
}

PictureBox* NewSlotFrame(QWidget* owner, const PictureBox& tile, int left, int top) {
  auto* frame = new PictureBox(owner);
  frame->AssignPicture(tile);
  frame->setGeometry(left, top, kSlotSize, kSlotSize);
  frame->show();
  return frame;
}

ItemSlot* NewItemImage(QWidget* owner, int index, int left, int frameTop) {
  auto* item = new ItemSlot(owner);
  item->setTransparent(true);
  item->setProperty("Tag", index);
  item->setCenter(true);
  item->setGeometry(left, frameTop - 1, kItemImageSize, kItemImageSize);
  item->show();
  return item;
}

QAccessibleInterface* NewSlotList(QWidget* grid) {
  return new AccessibleSlotList(grid);
}
