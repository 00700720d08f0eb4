/*
 * Fills the item catalogue from a profile file and keeps the rules for free slots. Section n goes
 * into entry n, with a default for each absent key, and the name read is then replaced by its
 * object text. Resetting a slot and testing for an untouched one share a single idea of a free
 * record.
 */
#include "items/Items.h"

#include "platform/Convert.h"
#include "platform/Profile.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace {

// One section of the catalogue file.
class CatalogueSection {
 public:
  CatalogueSection(const profile::ProfileReader& reader, std::string section)
      : reader_(reader), section_(std::move(section)) {}

  std::string Text(const char* key, const char* defaultValue) const {
    return reader_.ReadString(section_, key, defaultValue);
  }

  // Decimal, or hexadecimal after "0x"; anything else gives the key's default.
  std::int32_t Integer(const char* key, std::int32_t defaultValue) const {
    return convert::TryStrToInt(Text(key, "")).value_or(defaultValue);
  }

 private:
  // Held by reference, so the reader must outlive the section; LoadCatalogue keeps it outside its
  // loop.
  const profile::ProfileReader& reader_;
  std::string section_;
};

}  // namespace

void LoadCatalogue(const std::filesystem::path& file, TAllGameItems& catalogue) {
  const profile::ProfileReader reader = profile::ProfileReader::FromFile(file);
  for (std::size_t n = 0; n < catalogue.size(); ++n) {
    const CatalogueSection section(reader, IntToText(static_cast<std::int32_t>(n)));
    if (section.Text("Name", "").empty()) continue;
    TItem& entry = catalogue[n];
    // The ID need not match n: section "2" without an ID key gets 0, and KeepsKind then refuses 2.
    entry.ID = section.Integer("ID", 0);
    entry.Slot = section.Integer("Slot", -1);
    entry.Name = section.Text("Name", "");
    entry.Cost = section.Integer("Cost", 0);
    entry.Image = section.Text("Image", "0");
    entry.TownLevel = section.Integer("TownLevel", 1);
    entry.Level = section.Integer("Level", 1);
    entry.Mass = section.Integer("Mass", 0);
    entry.Options = section.Text("Options", "");
    entry.Attribute = section.Text("Attribute", "");
    entry.Type = section.Integer("Type", 0);
    entry.MaxTough = section.Integer("MaxTough", 0);
    entry.Tough = section.Integer("MaxTough", 0);  // an item starts as tough as it can be
    entry.SpellType = section.Integer("SpellType", 0);
    entry.SpellEff = section.Integer("SpellEff", 0);
    entry.SpellVal = section.Integer("SpellVal", 0);
    entry.ManaCost = section.Integer("ManaCost", 0);
    entry.Health = section.Integer("Health", 0);
    entry.Magic = section.Integer("Magic", 0);
    entry.Speed = section.Integer("Speed", 0);
    std::string translated;
    texts::ObjectText(entry.Name, translated);
    entry.Name = translated;
    entry.Count = 0;
  }
}

bool KeepsKind(const TAllGameItems& catalogue, std::int32_t id) {
  // The range is tested before the array is read: of three entries, 1 and 2 pass on to the ID
  // test, while -1, 0 and 3 stop here.
  return id >= 1 && static_cast<std::size_t>(id) < catalogue.size() &&
         catalogue[static_cast<std::size_t>(id)].ID == id;
}

void ResetSlot(TItem& record) {
  record.ID = 0;
  record.Count = 0;
  record.Name.clear();
  record.Image = "0";
}

bool IsUntouchedSlot(const TItem& record) {
  // A default record has an empty Image where a free slot has "0", so the model is reset too. A
  // reset slot that still has a Cost of 5 compares unequal.
  TItem untouched;
  ResetSlot(untouched);
  return record == untouched;
}
