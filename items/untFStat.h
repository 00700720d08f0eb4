#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "items/Items.h"
#include "platform/Pictures.h"
#include "ui_untFStat.h"

class PictureBox;
class QLabel;

// The backpack: 100 slots in a 10 x 10 grid of 50-pixel cells. A slot shows its item's picture
// and, for a stack, the number of items. The frame also owns the item catalogue with its pictures
// and the equipment slots' records.
class TfrmFStat : public QWidget, public Ui::TfrmFStat {
  Q_OBJECT

 public:
  static constexpr int kSlots = 100;

  explicit TfrmFStat(QWidget* parent = nullptr);

  std::vector<PictureBox*> ItemImages;
  std::vector<PictureBox*> FrameImages;
  std::vector<QLabel*> CountLabels;
  TInventoryMap Backpack;
  TTradersItems EquipmentItems;
  std::array<pictures::Picture, 3> ItemPictures;
  TAllGameItems Catalogue;

  // Fresh controls for the 100 slots, all free; safe to repeat.
  void BuildBackpack();
  // Adds Count items of catalogue entry Id onto its stack or into the first free slot; false when
  // Id is no item of the catalogue or no slot can take them.
  bool AddItem(std::int32_t id, std::int32_t count);
  void RefreshSlot(std::int32_t index);
  void AddGold(std::int32_t amount);
  void AddRubies(std::int32_t amount);

 private:
  struct CountStyle {
    QFont font;
    QPalette palette;
    int height = 0;
  };
  void CreateSlot(int index, const CountStyle& style);
  std::vector<QWidget*> SlotControls() const;
};
