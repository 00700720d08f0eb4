/*
 * Writes small item files to a test folder, runs LoadCatalogue on them and compares the entries it
 * fills. The loader turns a Name key into shown text through the global object texts, so the
 * fixture sets these before a test and clears them after. Load starts from a new catalogue; a test
 * that looks at what an entry held before calls LoadCatalogue itself. The last test puts the
 * loaded catalogue into an Inventory, to see which kinds AddGold and AddRubies leave in the
 * backpack.
 */
#include <gtest/gtest.h>

#include "items/Inventory.h"
#include "items/Items.h"
#include "platform/Cp1251.h"
#include "tests/TestFolder.h"
#include "texts/GameTexts.h"

namespace {

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    texts::ObjectTexts() = {"gold=" + std::string("Золото"_cp), "ruby=Ruby"};
  }
  void TearDown() override { texts::ObjectTexts().clear(); }

  TAllGameItems Load(const std::string& content) {
    TAllGameItems catalogue;
    LoadCatalogue(folder.Write("items.dat", content), catalogue);
    return catalogue;
  }

  TestFolder folder;
};

TEST_F(Catalogue, ASectionWithOnlyANameTakesEveryDefault) {
  // The section number picks the entry, so [1] fills index 1 though the file gives no ID. The
  // entry is copied because the catalogue that Load returns is gone after this statement.
  const TItem gold = Load("[1]\r\nName=gold\r\n")[1];
  EXPECT_EQ(gold.Name, std::string("Золото"_cp));
  EXPECT_EQ(gold.ID, 0) << "a loaded entry without ID still reads as no item";
  // A loaded entry gets -1 here, while one the loader did not touch has 0; later tests tell the
  // two apart by this.
  EXPECT_EQ(gold.Slot, -1);
  EXPECT_EQ(gold.Level, 1);
  EXPECT_EQ(gold.TownLevel, 1);
  EXPECT_EQ(gold.Image, "0");
  EXPECT_EQ(gold.Count, 0);
  for (int field :
       {gold.Cost, gold.Mass, gold.Type, gold.MaxTough, gold.Tough, gold.SpellType, gold.ManaCost,
        gold.SpellEff, gold.SpellVal, gold.Health, gold.Magic, gold.Speed}) {
    EXPECT_EQ(field, 0);
  }
  EXPECT_TRUE(gold.Options.empty());
  EXPECT_TRUE(gold.Attribute.empty());
}

TEST_F(Catalogue, ReadsEveryKeyIntoItsField) {
  // Hexadecimal is read with either case of prefix: 0x10 gives 16 and 0X1f gives 31.
  const TItem ruby = Load(
      "[2]\nID=2\nSlot=4\nName=ruby\nCost=0x10\nImage=gem\nTownLevel=3\nLevel=abc\nMass=7\n"
      "Options=o\nAttribute=a\nType=0X1f\nMaxTough=40\nSpellType=1\nSpellEff=2\nSpellVal=3\n"
      "ManaCost=4\nHealth=5\nMagic=6\nSpeed=-8\nCount=99\n")[2];
  EXPECT_EQ(ruby.ID, 2);
  EXPECT_EQ(ruby.Slot, 4);
  EXPECT_EQ(ruby.Name, "Ruby");
  EXPECT_EQ(ruby.Cost, 16);
  EXPECT_EQ(ruby.Image, "gem");
  EXPECT_EQ(ruby.TownLevel, 3);
  EXPECT_EQ(ruby.Level, 1) << "a value that is no number gives the key's default";
  EXPECT_EQ(ruby.Mass, 7);
  EXPECT_EQ(ruby.Options, "o");
  EXPECT_EQ(ruby.Attribute, "a");
  EXPECT_EQ(ruby.Type, 31);
  EXPECT_EQ(ruby.MaxTough, 40);
  EXPECT_EQ(ruby.Tough, 40) << "toughness starts at its maximum";
  EXPECT_EQ(ruby.SpellType, 1);
  EXPECT_EQ(ruby.SpellEff, 2);
  EXPECT_EQ(ruby.SpellVal, 3);
  EXPECT_EQ(ruby.ManaCost, 4);
  EXPECT_EQ(ruby.Health, 5);
  EXPECT_EQ(ruby.Magic, 6);
  EXPECT_EQ(ruby.Speed, -8);
  EXPECT_EQ(ruby.Count, 0) << "a stack's size is never read from the catalogue";
}

TEST_F(Catalogue, BadIntegersGiveTheirDefaults) {
  // A value must be a number as a whole: 12a gives TownLevel its default 1, not 12, and 0x without
  // digits is no number either.
  const TItem item = Load("[0]\nName=x\nCost=abc\nSlot=\nLevel=0x\nTownLevel=12a\n")[0];
  EXPECT_EQ(item.Cost, 0);
  EXPECT_EQ(item.Slot, -1);
  EXPECT_EQ(item.Level, 1);
  EXPECT_EQ(item.TownLevel, 1);
}

TEST_F(Catalogue, OnlySectionsZeroToTwoWithANameAreLoaded) {
  TAllGameItems catalogue;
  catalogue[0].Cost = 77;  // what an entry held before stays when its section has no name
  // Section [3] lies past the last number loaded, and [01] is not taken for 1: if it were, entry 1
  // could end up with gold's text.
  LoadCatalogue(folder.Write("items.dat",
                             "[0]\nCost=5\n[3]\nName=gold\nID=3\n[01]\nName=gold\n"
                             "[1]\nName=unknown key\nImage=\n"),
                catalogue);
  EXPECT_EQ(catalogue[0].Cost, 77);
  EXPECT_EQ(catalogue[0].Slot, 0) << "an entry that was not loaded keeps its zero state";
  EXPECT_EQ(catalogue[1].Name, "") << "a name the object texts lack becomes empty";
  EXPECT_EQ(catalogue[1].Slot, -1) << "and the entry is loaded all the same";
  EXPECT_EQ(catalogue[1].Image, "") << "an empty Image stays empty until the pictures load";
  EXPECT_EQ(catalogue[2].Name, "");
  EXPECT_EQ(catalogue[2].ID, 0);
}

TEST_F(Catalogue, AMissingFileLoadsNothing) {
  TAllGameItems catalogue;
  LoadCatalogue(folder.path() / "absent.dat", catalogue);
  for (const TItem& entry : catalogue) {
    EXPECT_EQ(entry.Slot, 0);
    EXPECT_EQ(entry.Image, "");
  }
}

// Gold and rubies stay in the backpack only where the catalogue has them under their own numbers;
// KeepsKind tells so before any is added, as the checks ask it.
TEST_F(Catalogue, OnlyAKindLoadedUnderItsOwnNumberStaysInTheBackpack) {
  const struct {
    const char* name;
    std::string content;
    bool gold;
    bool rubies;
  } cases[] = {
      {"no file", "", false, false},
      {"both", "[1]\nName=gold\nID=1\n[2]\nName=ruby\nID=2\n", true, true},
      {"gold without an ID", "[1]\nName=gold\n[2]\nName=ruby\nID=2\n", false, true},
      {"gold without a name", "[1]\nID=1\n[2]\nName=ruby\nID=2\n", false, true},
      {"rubies under gold's number", "[1]\nName=gold\nID=1\n[2]\nName=ruby\nID=1\n", true, false},
  };
  for (const auto& c : cases) {
    Inventory inventory;
    inventory.Catalogue = Load(c.content);
    inventory.ResetBackpack();
    EXPECT_EQ(KeepsKind(inventory.Catalogue, kGoldItem), c.gold) << c.name;
    EXPECT_EQ(KeepsKind(inventory.Catalogue, kRubyItem), c.rubies) << c.name;
    inventory.AddGold(3);
    inventory.AddRubies(2);
    // Takes the Count of the first slot with this ID, so three gold must lie in one stack; a kind
    // in no slot counts 0.
    const auto count = [&](std::int32_t id) {
      for (const TItem& slot : inventory.Backpack) {
        if (slot.ID == id) return slot.Count;
      }
      return 0;
    };
    EXPECT_EQ(count(kGoldItem), c.gold ? 3 : 0) << c.name;
    EXPECT_EQ(count(kRubyItem), c.rubies ? 2 : 0) << c.name;
  }
  // Entry 0 of a blank catalogue has ID 0, equal to its own number, so a matching number alone
  // must not make it a kind.
  EXPECT_FALSE(KeepsKind({}, 0)) << "the empty item is no kind the backpack keeps";
  EXPECT_FALSE(KeepsKind({}, 3));
}

}  // namespace
