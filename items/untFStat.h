#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "items/Inventory.h"
#include "platform/Pictures.h"
#include "ui_untFStat.h"

class PictureBox;
class QLabel;

// The backpack: 100 slots in a 10 x 10 grid of 50-pixel cells, drawn from an inventory. A slot
// shows its item's picture and, for a stack, the number of items. The frame also holds the item
// pictures, one for each catalogue entry.
class TfrmFStat : public QWidget, public Ui::TfrmFStat, private Inventory::Observer {
  Q_OBJECT

 public:
  static constexpr int kSlots = Inventory::kBackpackSlots;

  explicit TfrmFStat(QWidget* parent = nullptr);
  ~TfrmFStat() override;

  std::vector<PictureBox*> ItemImages;
  std::vector<PictureBox*> FrameImages;
  std::vector<QLabel*> CountLabels;
  std::array<pictures::Picture, 3> ItemPictures;

  // The inventory drawn from now on, whose changes reach the slots; none with a null pointer.
  void ShowInventory(Inventory* inventory);
  const Inventory& Model() const { return *inventory_; }

  // Fresh controls for the 100 slots, all shown free; safe to repeat.
  void BuildBackpack();
  void RefreshSlot(std::int32_t index);

 private:
  struct CountStyle {
    QFont font;
    QPalette palette;
    int height = 0;
  };
  void CreateSlot(int index, const CountStyle& style);
  std::vector<QWidget*> SlotControls() const;

  void SlotFilled(std::int32_t index) override;
  void StackChanged(std::int32_t index) override;

  Inventory* inventory_ = nullptr;
};
