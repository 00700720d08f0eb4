#include "shell/DInv.h"

#include "shell/SlotImages.h"
#include "shell/SlotSize.h"
#include "widgets/PictureBox.h"

namespace {

constexpr int kColumns = 6;
constexpr int kGridTop = 200;

}  // namespace

TfrmDInv::TfrmDInv(QWidget* parent) : QWidget(parent) {
  setupUi(this);
}

void TfrmDInv::BuildEquipment(const PictureBox& tile) {
  for (PictureBox* control : EquipFrameImages) delete control;
  for (PictureBox* control : EquipItemImages) delete control;
  EquipFrameImages.assign(kSlots, nullptr);
  EquipItemImages.assign(kSlots, nullptr);
  for (int i = 0; i < kSlots; ++i) {
    const int left = kSlotSize * (i % kColumns);
    const int top = kSlotSize * (i / kColumns) + kGridTop;
    EquipFrameImages[i] = NewSlotFrame(this, tile, left, top);
    EquipItemImages[i] = NewItemImage(this, i, left, top);
  }
}

void TfrmDInv::ShowAllEmpty(const PictureBox& tile) {
  if (!EquipFrameImages.empty()) BuildEquipment(tile);
}

void TfrmDInv::EnsureSlots(const PictureBox& tile) {
  if (EquipFrameImages.empty()) BuildEquipment(tile);
}
