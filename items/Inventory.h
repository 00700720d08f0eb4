#pragma once

#include <cstdint>

#include "items/Items.h"

// What the hero carries: the item catalogue, the backpack's 100 slots and the equipment's 36. The
// frames draw it and are told when a slot changes; the rules fill it.
// A + B, stopping at the end of the 32-bit range instead of passing it.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

class Inventory {
 public:
  static constexpr int kBackpackSlots = 100;
  static constexpr int kEquipmentSlots = 36;

  class Observer {
   public:
    virtual ~Observer() = default;
    // Slot Index took a new stack: its item and its count are new.
    virtual void SlotFilled(std::int32_t index) = 0;
    // The stack in slot Index grew or shrank.
    virtual void StackChanged(std::int32_t index) = 0;
    // Every backpack slot was made free.
    virtual void AllFree() {}
  };

  TAllGameItems Catalogue;
  TInventoryMap Backpack;
  TTradersItems EquipmentItems;

  // Every backpack slot free, or every equipment slot; the rest of each record is kept.
  void ResetBackpack();
  void ResetEquipment();

  // Adds Count items of catalogue entry Id onto its stack or into the first free slot; false when
  // Id is no item of the catalogue or no slot can take them.
  bool AddItem(std::int32_t id, std::int32_t count);
  // Finds of less than one add nothing; true when the find went into the backpack.
  bool AddGold(std::int32_t amount);
  bool AddRubies(std::int32_t amount);

  // Every slot of both as given, as a saved game holds them.
  void Restore(const TInventoryMap& backpack, const TTradersItems& equipment);

  void SetObserver(Observer* observer) { observer_ = observer; }

 private:
  Observer* observer_ = nullptr;
};
