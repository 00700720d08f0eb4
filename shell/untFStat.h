#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/Pictures.h"
#include "items/Inventory.h"
#include "shell/SlotImages.h"
#include "ui_untFStat.h"

class QLabel;

// The backpack: 100 slots in a 10 x 10 grid of 50-pixel cells, drawn from an inventory. A slot
// shows its item's picture and, for a stack, the number of items. The frame also holds the item
// pictures, one for each catalogue entry. The 300 slot controls cost an eighth of the game's
// start-up, so the game window makes them only when the inventory is first shown; what the slots
// were told before then is kept and shown once the controls exist.
class TfrmFStat : public QWidget, public Ui::TfrmFStat, private Inventory::Observer {
  Q_OBJECT

 public:
  static constexpr int kSlots = Inventory::kBackpackSlots;

  explicit TfrmFStat(QWidget* parent = nullptr);
  ~TfrmFStat() override;

  std::vector<ItemSlot*> ItemImages;
  std::vector<PictureBox*> FrameImages;
  std::vector<QLabel*> CountLabels;
  std::array<pictures::Picture, 3> ItemPictures;

  // The inventory drawn from now on, whose changes reach the slots; none with a null pointer.
  void ShowInventory(Inventory* inventory);
  const Inventory& Model() const { return *inventory_; }

  // Fresh controls for the 100 slots, all shown free; safe to repeat.
  void BuildBackpack();
  // Every slot shown free: at once when the controls exist, otherwise once they are made.
  void ShowAllFree();
  // The controls, made if there are none yet, showing every slot as it was last told.
  void EnsureSlots();
  bool HasSlots() const { return !ItemImages.empty(); }
  void RefreshSlot(std::int32_t index);
  // What screen readers call a free slot, «Пусто» in Russian.
  void SetFreeSlotName(const QString& name);

 Q_SIGNALS:
  void SlotClicked(int index);

 private:
  struct CountStyle {
    QFont font;
    QPalette palette;
    int height = 0;
  };
  // What a slot was last told, for the slots told before their controls exist.
  enum class SlotNews : std::uint8_t { kFree, kFilled, kGrown };

  void CreateSlot(int index, const CountStyle& style);
  void ShowGrownCount(std::int32_t index);
  // The slot's name for screen readers: its item and count («Золото, 4»), or that it is free.
  void NameSlot(std::int32_t index);
  std::vector<QWidget*> SlotControls() const;

  void SlotFilled(std::int32_t index) override;
  void StackChanged(std::int32_t index) override;
  void AllFree() override;

  Inventory* inventory_ = nullptr;
  std::array<SlotNews, kSlots> news_{};
  QString freeSlotName_;
};
