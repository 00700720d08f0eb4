/*
 * Checks the backpack frame together with the inventory it draws, and the walk of the arrows over
 * the slots. The fixture makes the frame an observer of the inventory, so a test adds items to the
 * inventory and then compares the slot's data with what its picture and count label show. The two
 * can differ on purpose: a new stack of one has a count but an empty label. The walk needs
 * neither, and is checked as a table of steps.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <limits>

#include "shell/SlotWalk.h"
#include "shell/untFStat.h"
#include "widgets/PictureBox.h"

namespace {

// 48 pixels square, the size of a slot's item picture.
QImage Solid(QRgb colour) {
  QImage image(48, 48, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The backpack frame drawing an inventory with a catalogue of gold and rubies and a picture for
// each entry.
class Backpack : public ::testing::Test {
 protected:
  // Entry 0 is the empty item, 1 is gold and 2 rubies, costing 0, 10 and 20. Each picture's file
  // name carries its entry's number, so a test can tell which one a slot shows.
  Backpack() {
    for (std::int32_t n = 0; n < 3; ++n) {
      items.Catalogue[n].ID = n;
      items.Catalogue[n].Cost = 10 * n;
      frame.ItemPictures[n] = {Solid(qRgb(n * 100, 0, 0)), "item" + std::to_string(n) + ".bmp", {}};
    }
    frame.ShowInventory(&items);
    Rebuild();
  }

  // Both steps are needed: fresh controls are all shown free, which would be untrue over an
  // inventory that still held items.
  void Rebuild() {
    items.ResetBackpack();
    frame.BuildBackpack();
  }

  QString Count(int slot) const { return frame.CountLabels[slot]->text(); }

  // Declared before the frame, which keeps a pointer to it, so that it is destroyed after the
  // frame.
  Inventory items;
  TfrmFStat frame;
};

TEST_F(Backpack, StartsWithAHundredFreeSlots) {
  ASSERT_EQ(frame.ItemImages.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(items.Backpack[i].ID, 0);
    EXPECT_EQ(items.Backpack[i].Image, "0");
    EXPECT_TRUE(frame.ItemImages[i]->transparent());
    EXPECT_EQ(frame.ItemImages[i]->property("Tag").toInt(), i);
  }
}

// Slot 37 is row 3, column 7, so its cell starts at 7 * 50 = 350 and 3 * 50 = 150. The item's
// picture sits one pixel higher, the count 33 pixels lower.
TEST_F(Backpack, PlacesSlotsInRowsOfTen) {
  EXPECT_EQ(frame.FrameImages[37]->geometry(), QRect(350, 150, 50, 50));
  EXPECT_EQ(frame.ItemImages[37]->geometry(), QRect(350, 149, 48, 48));
  EXPECT_EQ(frame.CountLabels[37]->pos(), QPoint(350, 183));
  EXPECT_EQ(frame.CountLabels[37]->width(), 46);
  EXPECT_EQ(frame.ItemImages[0]->y(), -1) << "the first row's items start above the frame";
  EXPECT_EQ(frame.FrameImages[99]->geometry(), QRect(450, 450, 50, 50));
  EXPECT_EQ(frame.FrameImages[5]->storedPictureName(), QStringLiteral("slot_tile.bmp"));
}

TEST_F(Backpack, NewStacksHideACountOfOneWhileGrownStacksShowIt) {
  items.AddGold(1);
  EXPECT_EQ(items.Backpack[0].ID, 1);
  EXPECT_EQ(items.Backpack[0].Cost, 10) << "the slot holds a copy of the catalogue entry";
  EXPECT_EQ(items.Backpack[0].Count, 1);
  EXPECT_EQ(Count(0), QString());
  EXPECT_FALSE(frame.ItemImages[0]->transparent());
  EXPECT_EQ(frame.ItemImages[0]->sourceFile(), "item1.bmp");

  // The second coin takes the growing path, which writes the count; the three rubies below show
  // theirs at once, being a new stack of more than one.
  items.AddGold(1);
  EXPECT_EQ(Count(0), QStringLiteral("2"));
  items.AddRubies(3);
  EXPECT_EQ(items.Backpack[1].ID, 2);
  EXPECT_EQ(Count(1), QStringLiteral("3"));
  items.AddGold(150);
  EXPECT_EQ(items.Backpack[0].Count, 152) << "more gold stacks where the gold already is";
  EXPECT_EQ(items.Backpack[2].ID, 0);
}

// AddGold and AddRubies drop amounts below one, while AddItem takes them as they are, so the
// second half goes through AddItem.
TEST_F(Backpack, ZeroAndNegativeAmounts) {
  items.AddGold(0);
  items.AddGold(-5);
  items.AddRubies(0);
  EXPECT_EQ(items.Backpack[0].ID, 0) << "finds of less than one add nothing";

  items.AddGold(1);
  EXPECT_TRUE(items.AddItem(1, 0));
  EXPECT_EQ(Count(0), QStringLiteral("1")) << "the stacking step shows every count from one";
  // 1 - 1 leaves a count of zero and an empty label, but the ID stays. That is why the rubies
  // below go to slot 1.
  EXPECT_TRUE(items.AddItem(1, -1));
  EXPECT_EQ(items.Backpack[0].Count, 0);
  EXPECT_EQ(Count(0), QString());
  EXPECT_EQ(items.Backpack[0].ID, 1) << "an empty stack stays in its slot";

  EXPECT_TRUE(items.AddItem(2, -4));
  EXPECT_EQ(items.Backpack[1].Count, -4) << "a new stack takes any count";
}

TEST_F(Backpack, RefusesWhatNoSlotCanTake) {
  EXPECT_FALSE(items.AddItem(0, 5));
  EXPECT_FALSE(items.AddItem(-1, 5));
  EXPECT_FALSE(items.AddItem(3, 5)) << "no catalogue entry to copy";
  EXPECT_EQ(items.Backpack[0].ID, 0);

  // The IDs are written straight into the slots, past the observer: only the inventory's answer
  // matters here, not what the frame shows.
  for (int i = 0; i < 100; ++i) items.Backpack[i].ID = 1;
  EXPECT_TRUE(items.AddItem(1, 1)) << "a stack of the kind still takes more";
  for (int i = 0; i < 100; ++i) items.Backpack[i].ID = 7;
  EXPECT_FALSE(items.AddItem(2, 1)) << "full, and no stack of rubies";
}

// The sum stops at 2147483647 where a plain 32-bit addition would overflow.
TEST_F(Backpack, AStackStopsAtTheLargest32BitCount) {
  items.AddGold(std::numeric_limits<std::int32_t>::max());
  items.AddGold(10);
  EXPECT_EQ(items.Backpack[0].Count, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Count(0), QStringLiteral("2147483647"));
}

TEST_F(Backpack, AnEntryThatWasNotLoadedLeavesItsSlotFree) {
  // The copied entry has ID 0, the mark of a free slot, so the slot counts as free even though its
  // label was told five.
  items.Catalogue[1] = TItem{};
  items.AddGold(5);
  EXPECT_EQ(items.Backpack[0].ID, 0);
  EXPECT_EQ(Count(0), QStringLiteral("5"));
  EXPECT_TRUE(frame.ItemImages[0]->transparent());
  EXPECT_EQ(frame.ItemImages[0]->sourceFile(), "item0.bmp") << "the empty item's picture";
  items.AddRubies(2);
  EXPECT_EQ(items.Backpack[0].ID, 2) << "the next find takes that same free slot";
}

TEST_F(Backpack, ASlotWhoseIdHasNoPictureShowsNone) {
  // The picture is chosen by the slot's ID, not by the catalogue position it came from, and 9 is
  // past the three pictures.
  items.Catalogue[2].ID = 9;
  items.AddRubies(2);
  EXPECT_EQ(items.Backpack[0].ID, 9);
  EXPECT_TRUE(frame.ItemImages[0]->picture().isNull());
}

TEST_F(Backpack, BuildingAgainGivesFreshFreeSlots) {
  items.AddGold(3);
  // A QPointer turns null when its object is deleted, so this shows that the old controls are gone
  // as soon as the rebuild returns.
  const QPointer<PictureBox> oldImage = frame.ItemImages[0];
  Rebuild();
  EXPECT_TRUE(oldImage.isNull()) << "the old controls are released";
  // Each slot has two picture boxes, its frame and its item; a larger number would mean that old
  // controls were left behind.
  EXPECT_EQ(frame.findChildren<PictureBox*>().size(), 2 + 200) << "the two templates and 100 slots";
  EXPECT_EQ(frame.findChildren<QLabel*>().size(), 100);
  EXPECT_EQ(items.Backpack[0].ID, 0);
  EXPECT_EQ(items.Backpack[0].Cost, 10) << "only ID, Count, Name and Image are reset";
  EXPECT_EQ(Count(0), QString());
}

// The arrows walk the slots as they lie on the inventory screen: the backpack's ten columns, and
// right of its lower six rows the equipment's six, under its portrait.
TEST(SlotWalk, AnArrowMovesToTheSlotBesideOrStaysAtTheEdge) {
  constexpr bool kShown = true;
  struct Case {
    SlotPlace from;
    int columns;
    int rows;
    bool equipmentShown;
    SlotPlace to;
  };
  // Each row gives the start, the step in columns and rows, whether the equipment is shown, and
  // the end. Backpack row 4 is level with equipment row 0, so 49 leads to 0 and 99, five rows
  // lower, to 5 * 6 = 30.
  const Case cases[] = {
      {{false, 0}, 1, 0, kShown, {false, 1}},
      {{false, 0}, 0, 1, kShown, {false, 10}},
      {{false, 0}, -1, 0, kShown, {false, 0}},
      {{false, 0}, 0, -1, kShown, {false, 0}},
      {{false, 95}, 0, 1, kShown, {false, 95}},
      {{false, 9}, 1, 0, kShown, {false, 9}},  // the equipment's portrait is beside
      {{false, 39}, 1, 0, kShown, {false, 39}},
      {{false, 49}, 1, 0, kShown, {true, 0}},
      {{false, 99}, 1, 0, kShown, {true, 30}},
      {{false, 49}, 1, 0, !kShown, {false, 49}},
      {{true, 0}, -1, 0, kShown, {false, 49}},
      {{true, 0}, 0, -1, kShown, {true, 0}},
      {{true, 0}, 0, 1, kShown, {true, 6}},
      {{true, 5}, 1, 0, kShown, {true, 5}},
      {{true, 35}, 0, 1, kShown, {true, 35}},
      {{true, 30}, -1, 0, kShown, {false, 99}},
  };
  for (const Case& step : cases) {
    const SlotPlace to = SlotBeside(step.from, step.columns, step.rows, step.equipmentShown);
    EXPECT_EQ(to, step.to) << (step.from.equipment ? "equipment " : "backpack ") << step.from.index
                           << " by " << step.columns << "," << step.rows;
  }
  // Equipment slot 7 is in row 1, level with backpack row 5, whose last slot is 59. A place
  // already on the backpack comes back unchanged.
  EXPECT_EQ(OnBackpack({true, 7}), (SlotPlace{false, 59})) << "the end of its row";
  EXPECT_EQ(OnBackpack({false, 12}), (SlotPlace{false, 12}));
}

}  // namespace
