#include <gtest/gtest.h>

#include <QPointer>

#include "items/DInv.h"
#include "items/untFStat.h"
#include "platform/PictureBox.h"
#include "shell/untCMain.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "texts/GameTexts.h"

namespace {

const QRgb kDarkBrowns[] = {qRgb(66, 49, 24), qRgb(74, 49, 24)};
const QRgb kGolds[] = {qRgb(165, 140, 66), qRgb(173, 140, 66)};

bool OneOf(QRgb colour, const QRgb (&choices)[2]) {
  return colour == choices[0] || colour == choices[1];
}

class GameWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    texts::GameTexts().clear();
    texts::ObjectTexts().clear();
  }
  TestFolder folder;
  RecordingServices services;
};

TEST_F(GameWindow, IsFramedByThreeLinesOfGilding) {
  TfrmCMain window;
  for (PictureBox* side : {window.Image1, window.Image2}) {
    const QImage strip = side->picture();
    ASSERT_EQ(strip.size(), QSize(3, 699));
    for (int y = 0; y < strip.height(); ++y) {
      ASSERT_TRUE(OneOf(strip.pixel(0, y), kDarkBrowns)) << y;
      ASSERT_TRUE(OneOf(strip.pixel(1, y), kGolds)) << y;
      ASSERT_TRUE(OneOf(strip.pixel(2, y), kDarkBrowns)) << y;
    }
  }
  for (PictureBox* edge : {window.Image3, window.Image4}) {
    const QImage strip = edge->picture();
    ASSERT_EQ(strip.size(), QSize(1000, 3));
    for (int x = 0; x < strip.width(); ++x) {
      ASSERT_TRUE(OneOf(strip.pixel(x, 0), kDarkBrowns)) << x;
      ASSERT_TRUE(OneOf(strip.pixel(x, 1), kGolds)) << x;
      ASSERT_TRUE(OneOf(strip.pixel(x, 2), kDarkBrowns)) << x;
    }
  }
  const QImage shown = window.grab().toImage();
  EXPECT_TRUE(OneOf(shown.pixel(1, 250), kGolds)) << "left border";
  EXPECT_TRUE(OneOf(shown.pixel(802, 250), kGolds)) << "right border";
  EXPECT_TRUE(OneOf(shown.pixel(400, 1), kGolds)) << "top border";
  EXPECT_TRUE(OneOf(shown.pixel(400, 504), kGolds)) << "bottom border";
}

TEST_F(GameWindow, HasAFixedSizeAndNoMaximiseButton) {
  TfrmCMain window;
  EXPECT_EQ(window.minimumSize(), QSize(804, 506));
  EXPECT_EQ(window.maximumSize(), QSize(804, 506));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(GameWindow, StartsUpWithoutAnyDataAndReportsTheMissingTexts) {
  TfrmCMain window;
  EXPECT_EQ(window.game().Language, "ru");
  EXPECT_TRUE(window.SoundOn);
  EXPECT_TRUE(window.game().ChoicesActive);
  EXPECT_EQ(services.messages.size(), 2u);
  ASSERT_EQ(services.errors.size(), 2u);
  EXPECT_EQ(services.errors[0].rfind("Cannot open file", 0), 0u) << "the empty item's picture";
  EXPECT_EQ(services.errors[1], "List index out of bounds (17)") << "the first menu caption";
  EXPECT_EQ(frmCMain, &window);
}

TEST_F(GameWindow, EquipmentSlotsSitUnderThePortraitAndRebuildFresh) {
  TfrmCMain window;
  TfrmDInv& equipment = *window.frmDInv1;
  ASSERT_EQ(equipment.EquipFrameImages.size(), 36u);
  EXPECT_EQ(equipment.EquipFrameImages[35]->geometry(), QRect(250, 450, 50, 50));
  EXPECT_EQ(equipment.EquipItemImages[35]->geometry(), QRect(250, 449, 48, 48));
  EXPECT_EQ(equipment.EquipItemImages[35]->property("Tag").toInt(), 35);
  EXPECT_EQ(equipment.EquipFrameImages[0]->storedPictureName(), QStringLiteral("slot_tile.bmp"));
  EXPECT_EQ(equipment.Image1->picture().size(), QSize(128, 200));
  EXPECT_EQ(equipment.Image2->picture().size(), QSize(300, 2));
  EXPECT_EQ(equipment.Image3->picture().size(), QSize(175, 198));

  window.inventory().EquipmentItems[4].ID = 2;
  const QPointer<PictureBox> old = equipment.EquipItemImages[4];
  window.FormCreate();
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(equipment.findChildren<PictureBox*>().size(), 3 + 72);
  EXPECT_EQ(window.inventory().EquipmentItems[4].ID, 0);
  EXPECT_EQ(window.inventory().EquipmentItems[4].Image, "0");
}

TEST_F(GameWindow, AMissingItemPictureIsReportedAndStartUpGoesOn) {
  folder.Write("images/items/0.bmp", "not a bitmap");
  TfrmCMain window;
  ASSERT_EQ(services.errors.size(), 2u);
  EXPECT_EQ(services.errors[0], "Bitmap image is not valid");
  EXPECT_EQ(services.errors[1], "List index out of bounds (17)") << "the later steps still run";
  EXPECT_TRUE(window.game().ChoicesActive);
  EXPECT_EQ(window.inventory().Catalogue[0].Image, "0") << "an empty Image is written back";
  EXPECT_TRUE(window.frmFStat1->ItemPictures[0].image.isNull());
}

}  // namespace
