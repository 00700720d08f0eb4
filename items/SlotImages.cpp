/*
 * Makes the two layers of a slot, its frame and the item image over it, both placed by the frame's
 * corner.
 */
#include "items/SlotImages.h"

#include "platform/PictureBox.h"

namespace {
constexpr int kFrameSize = 50;
constexpr int kItemSize = 48;
}  // namespace

PictureBox* NewSlotFrame(QWidget* owner, const PictureBox& tile, int left, int top) {
  auto* frame = new PictureBox(owner);
  frame->AssignPicture(tile);
  frame->setGeometry(left, top, kFrameSize, kFrameSize);
  frame->show();
  return frame;
}

PictureBox* NewItemImage(QWidget* owner, int index, int left, int frameTop) {
  auto* item = new PictureBox(owner);
  item->setTransparent(true);
  item->setProperty("Tag", index);
  item->setCenter(true);
  // With left 50 and frameTop 100, the image starts at 50, 99.
  item->setGeometry(left, frameTop - 1, kItemSize, kItemSize);
  item->show();
  return item;
}
