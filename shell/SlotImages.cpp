#include "shell/SlotImages.h"

#include "shell/SlotSize.h"
#include "widgets/PictureBox.h"

PictureBox* NewSlotFrame(QWidget* owner, const PictureBox& tile, int left, int top) {
  auto* frame = new PictureBox(owner);
  frame->AssignPicture(tile);
  frame->setGeometry(left, top, kSlotSize, kSlotSize);
  frame->show();
  return frame;
}

PictureBox* NewItemImage(QWidget* owner, int index, int left, int frameTop) {
  auto* item = new PictureBox(owner);
  item->setTransparent(true);
  item->setProperty("Tag", index);
  item->setCenter(true);
  item->setGeometry(left, frameTop - 1, kItemImageSize, kItemImageSize);
  item->show();
  return item;
}
