/*
 * Builds the equipment grid on demand and empties it by rebuilding it whole. The vectors have no
 * entries until the first build, which is what EnsureSlots and ShowAllEmpty test. A slot's click
 * leaves as SlotClicked with its index.
 */
#include "shell/DInv.h"

#include <QAccessible>

#include "shell/SlotImages.h"
#include "shell/SlotSize.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/PictureBox.h"

namespace {

QAccessibleInterface* EquipmentInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("TfrmDInv") || !object->isWidgetType()) return nullptr;
  return NewSlotList(static_cast<QWidget*>(object));
}

}  // namespace

TfrmDInv::TfrmDInv(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory<EquipmentInterface>();
  setupUi(this);
}

void TfrmDInv::BuildEquipment(const PictureBox& tile) {
  // Tile must not be one of these frames, which are deleted before it is used; pointers kept to
  // old slots dangle from here.
  for (PictureBox* control : EquipFrameImages) delete control;
  for (ItemSlot* control : EquipItemImages) delete control;
  EquipFrameImages.assign(kSlots, nullptr);
  EquipItemImages.assign(kSlots, nullptr);
  for (int i = 0; i < kSlots; ++i) {
    // Slot 8, at 6 to a row, lands in column 2 of row 1.
    const int left = kSlotSize * (i % kEquipmentColumns);
    const int top = kSlotSize * (i / kEquipmentColumns) + kEquipmentGridTop;
    EquipFrameImages[i] = NewSlotFrame(this, tile, left, top);
    EquipItemImages[i] = NewItemImage(this, i, left, top);
    EquipItemImages[i]->setAccessibleName(freeSlotName_);
    connect(EquipItemImages[i], &ItemSlot::Clicked, this, [this, i] { Q_EMIT SlotClicked(i); });
  }
}

void TfrmDInv::ShowAllEmpty(const PictureBox& tile) {
  if (!EquipFrameImages.empty()) BuildEquipment(tile);
}

void TfrmDInv::EnsureSlots(const PictureBox& tile) {
  if (EquipFrameImages.empty()) BuildEquipment(tile);
}

void TfrmDInv::SetFreeSlotName(const QString& name) {
  // Kept for slots built later; with none built yet the loop does nothing.
  freeSlotName_ = name;
  for (ItemSlot* slot : EquipItemImages) slot->setAccessibleName(name);
}
