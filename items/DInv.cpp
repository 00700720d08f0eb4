#include "items/DInv.h"

#include "items/untFStat.h"
#include "platform/PictureBox.h"
#include "shell/untCMain.h"

namespace {

constexpr int kCell = 50;
constexpr int kColumns = 6;
constexpr int kGridTop = 200;
constexpr int kItemSize = 48;

}  // namespace

TfrmDInv::TfrmDInv(QWidget* parent) : QWidget(parent) {
  setupUi(this);
}

void TfrmDInv::BuildEquipment() {
  for (PictureBox* control : EquipFrameImages) delete control;
  for (PictureBox* control : EquipItemImages) delete control;
  EquipFrameImages.assign(kSlots, nullptr);
  EquipItemImages.assign(kSlots, nullptr);
  TfrmFStat* backpack = frmCMain->frmFStat1;
  for (int i = 0; i < kSlots; ++i) {
    const int left = kCell * (i % kColumns);
    const int top = kCell * (i / kColumns) + kGridTop;

    auto* frame = new PictureBox(this);
    frame->AssignPicture(*backpack->Image1);
    frame->setGeometry(left, top, kCell, kCell);
    frame->show();
    EquipFrameImages[i] = frame;

    auto* item = new PictureBox(this);
    item->setTransparent(true);
    item->setProperty("Tag", i);
    item->setCenter(true);
    item->setGeometry(left, top - 1, kItemSize, kItemSize);
    item->show();
    EquipItemImages[i] = item;

    ResetSlot(backpack->EquipmentItems[i]);
  }
}
