#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "items/Inventory.h"
#include "shell/SlotImages.h"
#include "ui_DInv.h"

class PictureBox;

// The equipment frame: a portrait above a grid of 36 equipment slots, 6 to a row, under the
// separator line. Its slots' records are the inventory's; nothing puts an item there, so every
// slot shows empty. The game window makes the 72 slot controls only when the inventory is first
// shown.
class TfrmDInv : public QWidget, public Ui::TfrmDInv {
  Q_OBJECT

 public:
  static constexpr int kSlots = Inventory::kEquipmentSlots;

  explicit TfrmDInv(QWidget* parent = nullptr);

  std::vector<PictureBox*> EquipFrameImages;
  std::vector<ItemSlot*> EquipItemImages;

  // Fresh controls for the 36 slots, all empty, on frames showing Tile (the backpack's slot
  // tile); safe to repeat.
  void BuildEquipment(const PictureBox& tile);
  // Every slot shown empty: fresh controls when they exist, otherwise nothing until they are made.
  void ShowAllEmpty(const PictureBox& tile);
  // The controls, made with Tile if there are none yet.
  void EnsureSlots(const PictureBox& tile);
  // What screen readers call an empty slot, «Пусто» in Russian.
  void SetFreeSlotName(const QString& name);

 Q_SIGNALS:
  void SlotClicked(int index);

 private:
  QString freeSlotName_;
};
