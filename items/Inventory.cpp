/*
 * Changes the slot records first and tells the observer afterwards, so that a frame reading a
 * record back sees its new state. Gold and rubies go in through AddItem like other items. Changes
 * to the equipment are not reported.
 */
#include "items/Inventory.h"

#include <limits>

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // Added in 64 bits, since signed 32-bit overflow is undefined: 2147483647 + 1 comes out as
  // 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

void Inventory::ResetBackpack() {
  for (int i = 0; i < kBackpackSlots; ++i) ResetSlot(Backpack[i]);
  if (observer_ != nullptr) observer_->AllFree();
}

void Inventory::ResetEquipment() {
  for (int i = 0; i < kEquipmentSlots; ++i) ResetSlot(EquipmentItems[i]);
}

bool Inventory::AddItem(std::int32_t id, std::int32_t count) {
  // Only the catalogue's items can go into a slot: there is no entry to copy for any other.
  if (id < 1 || id >= static_cast<std::int32_t>(Catalogue.size())) return false;
  for (int i = 0; i < kBackpackSlots; ++i) {
    TItem& slot = Backpack[i];
    if (slot.ID != id) continue;
    slot.Count = SaturatingAdd(slot.Count, count);
    if (observer_ != nullptr) observer_->StackChanged(i);
    return true;
  }
  // Reached only when no slot holds Id, so a free slot lying before an existing stack is not
  // taken.
  for (int i = 0; i < kBackpackSlots; ++i) {
    TItem& slot = Backpack[i];
    if (slot.ID != 0) continue;
    slot = Catalogue[id];
    slot.Count = SaturatingAdd(slot.Count, count);
    if (observer_ != nullptr) observer_->SlotFilled(i);
    return true;
  }
  return false;
}

bool Inventory::AddGold(std::int32_t amount) {
  return amount >= 1 && AddItem(kGoldItem, amount);
}

bool Inventory::AddRubies(std::int32_t amount) {
  return amount >= 1 && AddItem(kRubyItem, amount);
}

void Inventory::Restore(const TInventoryMap& backpack, const TTradersItems& equipment) {
  Backpack = backpack;
  EquipmentItems = equipment;
  if (observer_ == nullptr) return;
  // AllFree comes first because it clears what the observer shows; the loop then reports the slots
  // in use.
  observer_->AllFree();
  for (int i = 0; i < kBackpackSlots; ++i) {
    if (!IsUntouchedSlot(Backpack[i])) observer_->SlotFilled(i);
  }
}
