/*
 * Drives the game's main window without real game data and checks its frame, start-up, inventory
 * controls and drawn pictures. A test makes a TfrmCMain over an empty or prepared folder, sends it
 * keys or screen changes, and reads the controls and item records. The controls for the slots are
 * made only when the inventory or hero screen is first shown, so several tests change the records
 * before that moment and compare what the slots then show. Generated bitmaps with a known pattern
 * let the drawing tests compare a grabbed image pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <string>

#include "engine/ScreenNumbers.h"
#include "graphics/Pictures.h"
#include "platform/Cp1251.h"
#include "platform/KeyCodes.h"
#include "shell/DInv.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFStat.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "texts/GameTexts.h"
#include "widgets/CaptionLabel.h"
#include "widgets/PictureBox.h"

namespace {

// Either shade of a pair is accepted at a given pixel, so the tests fix the order of dark, gold
// and dark lines but not how the shades alternate along them.
const QRgb kDarkBrowns[] = {qRgb(66, 49, 24), qRgb(74, 49, 24)};
const QRgb kGolds[] = {qRgb(165, 140, 66), qRgb(173, 140, 66)};

bool OneOf(QRgb colour, const QRgb (&choices)[2]) {
  return colour == choices[0] || colour == choices[1];
}

// Every pixel of a different colour, none of them the bottom-left one's but itself.
QRgb Patterned(int x, int y) {
  // 5 and 3 share no factor with 256, so red does not repeat within 256 columns, nor green within
  // 256 rows. Pixel (10, 20) is (50, 60, 40). A picture drawn one pixel off therefore differs
  // everywhere.
  return qRgb(x * 5 % 256, y * 3 % 256, (x + y) % 2 == 0 ? 40 : 200);
}

// A plain 24-bit bitmap, rows stored from the bottom, as the game's pictures are.
std::string Bitmap24(int width, int height) {
  // Bitmap rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12,
  // while 48 needs 144 and takes no padding.
  const int stride = (width * 3 + 3) / 4 * 4;
  // The 54 bytes are the 14 of the file header and the 40 of the information header. Starting from
  // zeros leaves the fields not set below at zero, which for the compression field means plain
  // pixels.
  std::string bytes(54 + static_cast<std::size_t>(stride * height), '\0');
  // Writes the lowest byte first, as the bitmap format wants, whatever the byte order of the
  // machine.
  const auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  // The offset of the first pixel, then the size of the information header that starts at byte 14.
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  // A positive height tells the reader that the bottom row is stored first, which the pixel loop
  // below must match.
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb colour = Patterned(x, y);
      // The top row goes last. In a 48 by 48 picture, pixel (0, 0) lands at 54 + 144 * 47 = 6822,
      // and the bottom-left one at 54.
      const std::size_t at = 54 + static_cast<std::size_t>(stride * (height - 1 - y) + 3 * x);
      // A 24-bit pixel is stored as blue, green, red.
      bytes[at] = static_cast<char>(qBlue(colour));
      bytes[at + 1] = static_cast<char>(qGreen(colour));
      bytes[at + 2] = static_cast<char>(qRed(colour));
    }
  }
  return bytes;
}

// The first pixel of Shot, from Origin on, that is not the pattern, or an empty text.
std::string PatternMismatch(const QImage& shot, QPoint origin, QSize size) {
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const QPoint at = origin + QPoint(x, y);
      // A picture may start above or left of the grabbed widget. With the origin (0, -1) its row 0
      // falls outside and is passed over, and its row 1 is compared with row 0 of the shot.
      if (!shot.rect().contains(at)) continue;
      if (shot.pixel(at) != Patterned(x, y)) {
        return std::to_string(x) + "," + std::to_string(y) + ": " +
               QColor(shot.pixel(at)).name().toStdString() + " instead of " +
               QColor(Patterned(x, y)).name().toStdString();
      }
    }
  }
  return {};
}

// The folder and services exist before a test body makes its window and outlive it, since the
// window is a local of the test. The window loads texts and reports problems while it is being
// constructed, so both must be in place by then.
class GameWindow : public ::testing::Test {
 protected:
  // The text tables are global and would otherwise carry one window's texts into the next test.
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
    // An assertion rather than an expectation, because the loop below reads pixels at fixed
    // columns and would leave a strip of another size.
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
  // The window is 804 by 506 with borders three pixels wide, so the gold middle lines lie at 1 and
  // 802 across, and at 1 and 504 down. The strips are longer than the window and are cut off by
  // it.
  EXPECT_TRUE(OneOf(shown.pixel(1, 250), kGolds)) << "left border";
  EXPECT_TRUE(OneOf(shown.pixel(802, 250), kGolds)) << "right border";
  EXPECT_TRUE(OneOf(shown.pixel(400, 1), kGolds)) << "top border";
  EXPECT_TRUE(OneOf(shown.pixel(400, 504), kGolds)) << "bottom border";
}

TEST_F(GameWindow, HasAFixedSizeAndNoMaximiseButton) {
  TfrmCMain window;
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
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
  // One message for each of the two text tables, neither of which is in the empty folder.
  EXPECT_EQ(services.messages.size(), 2u);
  ASSERT_EQ(services.errors.size(), 2u);
  // With the start position 0, rfind can match only at the very beginning, so this tests the
  // prefix and leaves the rest of the message open.
  EXPECT_EQ(services.errors[0].rfind(std::string("Не удалось открыть файл"_cp), 0), 0u)
      << "the empty item's picture";
  // Index 17 counts from zero and so stands for GameText(18), asked of an empty table.
  EXPECT_EQ(services.errors[1], "List index out of bounds (17)") << "the first menu caption";
  EXPECT_EQ(frmCMain, &window);
}

TEST_F(GameWindow, EquipmentSlotsSitUnderThePortraitAndRebuildFresh) {
  TfrmCMain window;
  window.ShowScreen(kStoryScreen);
  // Tab on the story screen opens the inventory, which makes the equipment controls that are
  // checked next.
  window.FormKeyUp(keys::kTab);
  TfrmDInv& equipment = *window.frmDInv1;
  ASSERT_EQ(equipment.EquipFrameImages.size(), 36u);
  // Slot 35 is the last. Its place fits rows of six 50-pixel frames that begin at y 200, right
  // below the portrait's height: 35 = 5 * 6 + 5, so x is 5 * 50 and y is 200 + 5 * 50. The item
  // picture sits one pixel higher than its frame.
  EXPECT_EQ(equipment.EquipFrameImages[35]->geometry(), QRect(250, 450, 50, 50));
  EXPECT_EQ(equipment.EquipItemImages[35]->geometry(), QRect(250, 449, 48, 48));
  EXPECT_EQ(equipment.EquipItemImages[35]->property("Tag").toInt(), 35);
  EXPECT_EQ(equipment.EquipFrameImages[0]->storedPictureName(), QStringLiteral("slot_tile.bmp"));
  EXPECT_EQ(equipment.Image1->picture().size(), QSize(128, 200));
  EXPECT_EQ(equipment.Image2->picture().size(), QSize(300, 2));
  EXPECT_EQ(equipment.Image3->picture().size(), QSize(175, 198));

  // A mark in the old records, and a guarded pointer to an old control. After FormCreate the
  // record must be back at 0, and the pointer, which Qt clears when its object is deleted, must be
  // null.
  window.inventory().EquipmentItems[4].ID = 2;
  const QPointer<PictureBox> old = equipment.EquipItemImages[4];
  window.FormCreate();
  EXPECT_TRUE(old.isNull());
  // Three fixed pictures plus 36 frames and 36 item images. A higher number would mean that the
  // old slots survived the rebuild.
  EXPECT_EQ(equipment.findChildren<PictureBox*>().size(), 3 + 72);
  EXPECT_EQ(window.inventory().EquipmentItems[4].ID, 0);
  EXPECT_EQ(window.inventory().EquipmentItems[4].Image, "0");
}

TEST_F(GameWindow, AMissingItemPictureIsReportedAndStartUpGoesOn) {
  // The file exists but cannot be decoded, which gives another error than the missing file in the
  // test above. The second error is the same in both.
  folder.Write("images/items/0.bmp", "not a bitmap");
  TfrmCMain window;
  ASSERT_EQ(services.errors.size(), 2u);
  EXPECT_EQ(services.errors[0], "Bitmap image is not valid");
  EXPECT_EQ(services.errors[1], "List index out of bounds (17)") << "the later steps still run";
  EXPECT_TRUE(window.game().ChoicesActive);
  EXPECT_EQ(window.inventory().Catalogue[0].Image, "0") << "an empty Image is written back";
  EXPECT_TRUE(window.frmFStat1->ItemPictures[0].image.isNull());
}

TEST_F(GameWindow, MakesTheInventorysControlsWhenItIsFirstShown) {
  TfrmCMain window;
  EXPECT_TRUE(window.frmFStat1->ItemImages.empty());
  EXPECT_TRUE(window.frmFStat1->CountLabels.empty());
  EXPECT_TRUE(window.frmDInv1->EquipFrameImages.empty());
  // The backpack has 100 count labels, so fewer than 100 labels in all shows that they have not
  // been made under some other list either.
  EXPECT_TRUE(window.frmFStat1->findChildren<QLabel*>().size() < 100u);
  window.ShowScreen(kStoryScreen);
  window.FormKeyUp(keys::kTab);
  EXPECT_EQ(window.game().Screen, kInventoryScreen);
  // The loop below indexes these lists up to 99, so a wrong size has to stop the test here.
  ASSERT_EQ(window.frmFStat1->ItemImages.size(), 100u);
  ASSERT_EQ(window.frmFStat1->CountLabels.size(), 100u);
  ASSERT_EQ(window.frmFStat1->FrameImages.size(), 100u);
  EXPECT_EQ(window.frmDInv1->EquipFrameImages.size(), 36u);
  EXPECT_EQ(window.frmDInv1->EquipItemImages.size(), 36u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(window.frmFStat1->ItemImages[i]->transparent()) << i;
    EXPECT_EQ(window.frmFStat1->CountLabels[i]->text(), QString()) << i;
  }
}

TEST_F(GameWindow, TabAndCBeforeAnyFindShowFreeSlots) {
  TfrmCMain window;
  window.ShowScreen(kStoryScreen);
  window.FormKeyUp(keys::kTab);
  // C switches between the inventory and the hero screen, and Tab leads back from the inventory to
  // the story.
  window.FormKeyUp(keys::kKeyC);
  EXPECT_EQ(window.game().Screen, kHeroScreen);
  window.FormKeyUp(keys::kKeyC);
  EXPECT_EQ(window.game().Screen, kInventoryScreen);
  window.FormKeyUp(keys::kTab);
  EXPECT_EQ(window.game().Screen, kStoryScreen);
  ASSERT_EQ(window.frmFStat1->ItemImages.size(), 100u);
  EXPECT_EQ(window.frmFStat1->CountLabels[0]->text(), QString());
  EXPECT_TRUE(window.frmFStat1->ItemImages[0]->transparent());
  EXPECT_EQ(window.frmDInv1->EquipFrameImages.size(), 36u);
}

TEST_F(GameWindow, TheHeroScreenMakesTheControlsToo) {
  TfrmCMain window;
  window.ShowScreen(kHeroScreen);
  EXPECT_EQ(window.frmFStat1->ItemImages.size(), 100u);
  EXPECT_EQ(window.frmDInv1->EquipFrameImages.size(), 36u);
}

// Finds made while the inventory was never shown are in the records at once and on the slots as
// soon as they exist, as they would have been had the controls been there all along.
TEST_F(GameWindow, FindsBeforeAndAfterTheFirstShowAppearOnTheSlots) {
  TfrmCMain window;
  Inventory& items = window.inventory();
  // No item data is loaded, so the catalogue entries get their IDs by hand for AddItem to find.
  // The pictures are null images with a file name, and the name alone is enough to tell through
  // sourceFile which item a slot shows.
  for (std::int32_t n = 0; n < 3; ++n) {
    items.Catalogue[n].ID = n;
    window.frmFStat1->ItemPictures[n] = {QImage(), "item" + std::to_string(n) + ".bmp", {}};
  }
  ASSERT_TRUE(items.AddItem(1, 1));
  ASSERT_TRUE(items.AddItem(2, 1));
  // Joins the stack made one line earlier: 1 + 4 = 5. Item 1 took slot 0, so this stack is in slot
  // 1.
  ASSERT_TRUE(items.AddItem(2, 4));
  EXPECT_EQ(items.Backpack[1].Count, 5);
  EXPECT_TRUE(window.frmFStat1->ItemImages.empty());

  window.ShowScreen(kStoryScreen);
  window.FormKeyUp(keys::kTab);
  TfrmFStat& backpack = *window.frmFStat1;
  ASSERT_EQ(backpack.ItemImages.size(), 100u);
  EXPECT_EQ(backpack.ItemImages[0]->sourceFile(), "item1.bmp");
  EXPECT_FALSE(backpack.ItemImages[0]->transparent());
  EXPECT_EQ(backpack.CountLabels[0]->text(), QString()) << "a new stack of one hides its count";
  EXPECT_EQ(backpack.ItemImages[1]->sourceFile(), "item2.bmp");
  EXPECT_EQ(backpack.CountLabels[1]->text(), QStringLiteral("5"));
  EXPECT_TRUE(backpack.ItemImages[2]->transparent()) << "a free slot";

  ASSERT_TRUE(items.AddItem(1, 1));
  // The controls exist now, so the label has to follow the record without the screen being shown
  // again: 1 + 1 = 2.
  EXPECT_EQ(backpack.CountLabels[0]->text(), QStringLiteral("2"));
  // The first Tab goes back to the story and the second opens the inventory again.
  window.FormKeyUp(keys::kTab);
  window.FormKeyUp(keys::kTab);
  EXPECT_EQ(backpack.CountLabels[0]->text(), QStringLiteral("2")) << "shown again, not rebuilt";
}

// A grown stack of one shows its count, as it would have with the controls there all along.
TEST_F(GameWindow, AStackThatShrankToOneBeforeTheFirstShowShowsItsCount) {
  TfrmCMain window;
  Inventory& items = window.inventory();
  items.Catalogue[1].ID = 1;
  ASSERT_TRUE(items.AddItem(1, 3));
  // A negative amount takes items away: 3 - 2 leaves one. Its label must read "1", unlike that of
  // a stack that began with one item.
  ASSERT_TRUE(items.AddItem(1, -2));
  window.ShowScreen(kInventoryScreen);
  EXPECT_EQ(window.frmFStat1->CountLabels[0]->text(), QStringLiteral("1"));
}

TEST_F(GameWindow, StartingAgainFreesTheSlotsWhetherOrNotTheyExist) {
  TfrmCMain window;
  Inventory& items = window.inventory();
  items.Catalogue[1].ID = 1;
  ASSERT_TRUE(items.AddItem(1, 3));
  // Start-up runs again while the slot controls do not exist yet. The stack of three must be gone
  // when they are made, so slot 0 comes up free and without a count.
  window.FormCreate();
  window.ShowScreen(kInventoryScreen);
  EXPECT_EQ(window.frmFStat1->CountLabels[0]->text(), QString());
  EXPECT_TRUE(window.frmFStat1->ItemImages[0]->transparent());
}

// The backpack's slot draws the decoded picture exactly: pictures are kept in the screen's 32-bit
// form from their decoding on.
TEST_F(GameWindow, ABackpackSlotDrawsItsPicturePixelForPixel) {
  // Written before the window is made, because start-up already loads the picture of item 0.
  folder.Write("images/items/0.bmp", Bitmap24(48, 48));
  folder.Write("images/items/1.bmp", Bitmap24(48, 48));
  TfrmCMain window;
  window.inventory().Catalogue[1].ID = 1;
  window.inventory().Catalogue[1].Image = "1";
  // The catalogue entry was filled in after start-up, so the pictures have to be loaded again to
  // bring in item 1.
  window.LoadItemPictures();
  ASSERT_EQ(window.frmFStat1->ItemPictures[1].image.format(), QImage::Format_RGB32);
  ASSERT_TRUE(window.inventory().AddItem(1, 1));
  window.ShowScreen(kInventoryScreen);
  // The highlight, which frames the first slot as the inventory opens, moves on to the next.
  window.FormKeyUp(39);
  // Grabbed only after the highlight has left slot 0, since its frame would cover pixels of the
  // pattern.
  const QImage shot = window.frmFStat1->grab().toImage();
  // The item image starts a pixel above its frame and draws its 48 pixels from its corner.
  EXPECT_EQ(PatternMismatch(shot, QPoint(0, -1), QSize(48, 48)), "");
}

TEST_F(GameWindow, APortraitDrawsPixelForPixel) {
  const std::filesystem::path file = folder.Write("images/npc/face.bmp", Bitmap24(128, 200));
  TfrmCMain window;
  window.ShowScreen(kStoryScreen);
  window.frmFField1->Portret->LoadFromFile(file);
  EXPECT_EQ(window.frmFField1->Portret->picture().format(), QImage::Format_RGB32);
  const QImage shot = window.frmFField1->grab().toImage();
  // The portrait starts two pixels above the top of its window, so its rows 0 and 1 are outside
  // the shot and the comparison begins with row 2.
  EXPECT_EQ(PatternMismatch(shot, QPoint(0, -2), QSize(128, 200)), "");
}

// Compares the caption's pixels with those of an ordinary label set to plain text. If the caption
// read the text as rich text, the tags would vanish and the two images would differ.
TEST(Caption, ShowsMarkupInAModuleTextAsItsLetters) {
  const std::string text =
      cp1251::FromUnicode(QStringLiteral("<b>Стой!</b> <img src=\"x.png\"> &amp;"));
  CaptionLabel caption;
  caption.SetCaption(text);
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  plain.setText(cp1251::ToUnicode(text));
  // Both labels need the same size, or the images would differ whatever the text.
  for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) label->resize(400, 40);
  EXPECT_EQ(caption.grab().toImage(), plain.grab().toImage());
}

}  // namespace
