#include "items/Inventory.h"

#include <limits>

namespace {

// A stack's size stays within 32 bits: an addition that would pass the range stops at its end.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void Inventory::ResetBackpack() {
  for (int i = 0; i < kBackpackSlots; ++i) ResetSlot(Backpack[i]);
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

void Inventory::AddGold(std::int32_t amount) {
  if (amount >= 1) AddItem(kGoldItem, amount);
}

void Inventory::AddRubies(std::int32_t amount) {
  if (amount >= 1) AddItem(kRubyItem, amount);
}
