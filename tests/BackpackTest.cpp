#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <limits>

#include "items/untFStat.h"
#include "platform/PictureBox.h"

namespace {

QImage Solid(QRgb colour) {
  QImage image(48, 48, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A backpack with a catalogue of gold and rubies and a picture for each entry.
class Backpack : public ::testing::Test {
 protected:
  Backpack() {
    for (std::int32_t n = 0; n < 3; ++n) {
      frame.Catalogue[n].ID = n;
      frame.Catalogue[n].Cost = 10 * n;
      frame.ItemPictures[n] = {Solid(qRgb(n * 100, 0, 0)), "item" + std::to_string(n) + ".bmp", {}};
    }
    frame.BuildBackpack();
  }

  QString Count(int slot) const { return frame.CountLabels[slot]->text(); }

  TfrmFStat frame;
};

TEST_F(Backpack, StartsWithAHundredFreeSlots) {
  ASSERT_EQ(frame.ItemImages.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(frame.Backpack[i].ID, 0);
    EXPECT_EQ(frame.Backpack[i].Image, "0");
    EXPECT_TRUE(frame.ItemImages[i]->transparent());
    EXPECT_EQ(frame.ItemImages[i]->property("Tag").toInt(), i);
  }
}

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
  frame.AddGold(1);
  EXPECT_EQ(frame.Backpack[0].ID, 1);
  EXPECT_EQ(frame.Backpack[0].Cost, 10) << "the slot holds a copy of the catalogue entry";
  EXPECT_EQ(frame.Backpack[0].Count, 1);
  EXPECT_EQ(Count(0), QString());
  EXPECT_FALSE(frame.ItemImages[0]->transparent());
  EXPECT_EQ(frame.ItemImages[0]->sourceFile(), "item1.bmp");

  frame.AddGold(1);
  EXPECT_EQ(Count(0), QStringLiteral("2"));
  frame.AddRubies(3);
  EXPECT_EQ(frame.Backpack[1].ID, 2);
  EXPECT_EQ(Count(1), QStringLiteral("3"));
  frame.AddGold(150);
  EXPECT_EQ(frame.Backpack[0].Count, 152) << "more gold stacks where the gold already is";
  EXPECT_EQ(frame.Backpack[2].ID, 0);
}

TEST_F(Backpack, ZeroAndNegativeAmounts) {
  frame.AddGold(0);
  frame.AddGold(-5);
  frame.AddRubies(0);
  EXPECT_EQ(frame.Backpack[0].ID, 0) << "finds of less than one add nothing";

  frame.AddGold(1);
  EXPECT_TRUE(frame.AddItem(1, 0));
  EXPECT_EQ(Count(0), QStringLiteral("1")) << "the stacking step shows every count from one";
  EXPECT_TRUE(frame.AddItem(1, -1));
  EXPECT_EQ(frame.Backpack[0].Count, 0);
  EXPECT_EQ(Count(0), QString());
  EXPECT_EQ(frame.Backpack[0].ID, 1) << "an empty stack stays in its slot";

  EXPECT_TRUE(frame.AddItem(2, -4));
  EXPECT_EQ(frame.Backpack[1].Count, -4) << "a new stack takes any count";
}

TEST_F(Backpack, RefusesWhatNoSlotCanTake) {
  EXPECT_FALSE(frame.AddItem(0, 5));
  EXPECT_FALSE(frame.AddItem(-1, 5));
  EXPECT_FALSE(frame.AddItem(3, 5)) << "no catalogue entry to copy";
  EXPECT_EQ(frame.Backpack[0].ID, 0);

  for (int i = 0; i < 100; ++i) frame.Backpack[i].ID = 1;
  EXPECT_TRUE(frame.AddItem(1, 1)) << "a stack of the kind still takes more";
  for (int i = 0; i < 100; ++i) frame.Backpack[i].ID = 7;
  EXPECT_FALSE(frame.AddItem(2, 1)) << "full, and no stack of rubies";
}

TEST_F(Backpack, AStackStopsAtTheLargest32BitCount) {
  frame.AddGold(std::numeric_limits<std::int32_t>::max());
  frame.AddGold(10);
  EXPECT_EQ(frame.Backpack[0].Count, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Count(0), QStringLiteral("2147483647"));
}

TEST_F(Backpack, AnEntryThatWasNotLoadedLeavesItsSlotFree) {
  frame.Catalogue[1] = TItem{};
  frame.AddGold(5);
  EXPECT_EQ(frame.Backpack[0].ID, 0);
  EXPECT_EQ(Count(0), QStringLiteral("5"));
  EXPECT_TRUE(frame.ItemImages[0]->transparent());
  EXPECT_EQ(frame.ItemImages[0]->sourceFile(), "item0.bmp") << "the empty item's picture";
  frame.AddRubies(2);
  EXPECT_EQ(frame.Backpack[0].ID, 2) << "the next find takes that same free slot";
}

TEST_F(Backpack, ASlotWhoseIdHasNoPictureShowsNone) {
  frame.Catalogue[2].ID = 9;
  frame.AddRubies(2);
  EXPECT_EQ(frame.Backpack[0].ID, 9);
  EXPECT_TRUE(frame.ItemImages[0]->picture().isNull());
}

TEST_F(Backpack, BuildingAgainGivesFreshFreeSlots) {
  frame.AddGold(3);
  const QPointer<PictureBox> oldImage = frame.ItemImages[0];
  frame.BuildBackpack();
  EXPECT_TRUE(oldImage.isNull()) << "the old controls are released";
  EXPECT_EQ(frame.findChildren<PictureBox*>().size(), 2 + 200) << "the two templates and 100 slots";
  EXPECT_EQ(frame.findChildren<QLabel*>().size(), 100);
  EXPECT_EQ(frame.Backpack[0].ID, 0);
  EXPECT_EQ(frame.Backpack[0].Cost, 10) << "only ID, Count, Name and Image are reset";
  EXPECT_EQ(Count(0), QString());
}

}  // namespace
