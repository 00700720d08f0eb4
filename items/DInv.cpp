/*
 * Lays out the equipment grid as pairs of controls, a frame and an item image per slot, and frees
 * the matching record held by the backpack form.
 */
#include "items/DInv.h"

#include "items/SlotImages.h"
#include "items/untFStat.h"
#include "platform/PictureBox.h"
#include "shell/untCMain.h"

namespace {

constexpr int kCell = 50;
constexpr int kColumns = 6;
constexpr int kGridTop = 200;

}  // namespace

TfrmDInv::TfrmDInv(QWidget* parent) : QWidget(parent) {
  setupUi(this);
}

void TfrmDInv::BuildEquipment() {
  // The vectors hold raw pointers, so the old controls must go before assign overwrites them.
  for (PictureBox* control : EquipFrameImages) delete control;
  for (PictureBox* control : EquipItemImages) delete control;
  EquipFrameImages.assign(kSlots, nullptr);
  EquipItemImages.assign(kSlots, nullptr);
  TfrmFStat* backpack = frmCMain->frmFStat1;
  for (int i = 0; i < kSlots; ++i) {
    // Slot 8 falls in column 2 of row 1: left 100, top 250.
    const int left = kCell * (i % kColumns);
    const int top = kCell * (i / kColumns) + kGridTop;

    EquipFrameImages[i] = NewSlotFrame(this, *backpack->Image1, left, top);
    EquipItemImages[i] = NewItemImage(this, i, left, top);

    ResetSlot(backpack->EquipmentItems[i]);
  }
}
