#pragma once

#include <QMetaType>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The record of one item kind, or of what one slot holds: a slot holds a whole copy of its kind's
// catalogue entry, with the stack's size in Count. ID 0 means no item, a free slot.
struct TItem {
  Q_GADGET
  Q_PROPERTY(int ID MEMBER ID)
  Q_PROPERTY(int Count MEMBER Count)
  Q_PROPERTY(int Slot MEMBER Slot)
  Q_PROPERTY(int Cost MEMBER Cost)
  Q_PROPERTY(int Level MEMBER Level)
  Q_PROPERTY(int Mass MEMBER Mass)
  Q_PROPERTY(int Type MEMBER Type)
  Q_PROPERTY(int MaxTough MEMBER MaxTough)
  Q_PROPERTY(int Tough MEMBER Tough)
  Q_PROPERTY(int TownLevel MEMBER TownLevel)
  Q_PROPERTY(int SpellType MEMBER SpellType)
  Q_PROPERTY(int ManaCost MEMBER ManaCost)
  Q_PROPERTY(int SpellEff MEMBER SpellEff)
  Q_PROPERTY(int SpellVal MEMBER SpellVal)
  Q_PROPERTY(int Health MEMBER Health)
  Q_PROPERTY(int Magic MEMBER Magic)
  Q_PROPERTY(int Speed MEMBER Speed)
  Q_PROPERTY(std::string Name MEMBER Name)
  Q_PROPERTY(std::string Image MEMBER Image)
  Q_PROPERTY(std::string Options MEMBER Options)
  Q_PROPERTY(std::string Attribute MEMBER Attribute)

 public:
  std::int32_t ID = 0;
  std::int32_t Count = 0;
  std::int32_t Slot = 0;
  std::int32_t Cost = 0;
  std::int32_t Level = 0;
  std::int32_t Mass = 0;
  std::int32_t Type = 0;
  std::int32_t MaxTough = 0;
  std::int32_t Tough = 0;
  std::int32_t TownLevel = 0;
  std::int32_t SpellType = 0;
  std::int32_t ManaCost = 0;
  std::int32_t SpellEff = 0;
  std::int32_t SpellVal = 0;
  std::int32_t Health = 0;
  std::int32_t Magic = 0;
  std::int32_t Speed = 0;
  std::string Name;
  std::string Image;
  std::string Options;
  std::string Attribute;

  bool operator==(const TItem&) const = default;
};

// The catalogue: 0 the empty item, 1 gold, 2 rubies.
using TAllGameItems = std::array<TItem, 3>;
// The backpack's 100 slots and one spare record.
using TInventoryMap = std::array<TItem, 101>;
// The equipment's 36 slots and one spare record.
using TTradersItems = std::array<TItem, 37>;

inline constexpr std::int32_t kGoldItem = 1;
inline constexpr std::int32_t kRubyItem = 2;

// Reads sections "0" to "2" of the catalogue file into Catalogue. A section without a "Name" is
// skipped and its entry keeps what it held; names are keys into the object texts. A missing file
// reads as one without sections.
void LoadCatalogue(const std::filesystem::path& file, TAllGameItems& catalogue);

// Whether items of kind Id that the backpack takes stay there as that kind: the catalogue's entry
// for Id was loaded with Id as its ID. Any other entry fills its slot with another ID, and with
// ID 0 that slot still counts as free, so that the next item to come takes it.
bool KeepsKind(const TAllGameItems& catalogue, std::int32_t id);

// Resets a slot's record to a free slot. The other fields are left as they are.
void ResetSlot(TItem& record);

// Whether Record is a slot nothing has gone into: a default record as ResetSlot leaves it.
bool IsUntouchedSlot(const TItem& record);
