/*
 * Checks the PictureBox widget by comparing what it paints with the picture it was given. The
 * fixture puts one box on a plain-coloured parent, writes generated bitmaps to a test folder, has
 * the box load them, then grabs the parent and compares it pixel by pixel. An empty string from
 * that comparison means a match; otherwise it names the first wrong pixel. Other tests follow the
 * state around the painting: automatic size, the picture's source, failed loads, copying and
 * clearing.
 */
#include "widgets/PictureBox.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QPalette>
#include <ostream>
#include <string>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "tests/TestFolder.h"

namespace {

const QRgb kBackground = qRgb(20, 40, 60);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
// Covers x 10 to 29 and y 5 to 20 of the 60 x 40 parent, which leaves background on all four sides
// to show any paint that spills over.
constexpr QRect kBox(10, 5, 20, 16);

// Every pixel differs from the others, except the key colour: bottom-left and on every third
// diagonal, but not top-left. The other colour is painted on the next diagonal, so that it shows
// which key is used.
QImage Pattern(QSize size, QRgb key, QRgb other) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int diagonal = (x + y) % 3;
      // The third colour is distinct only up to 32 pixels a side: x = 31 gives 248, but x = 32
      // would give 256, which wraps to 0.
      image.setPixel(x, y, diagonal == 0 ? key : diagonal == 1 ? other : qRgb(x * 8, y * 8, 100));
    }
  }
  // (0 + 0) % 3 is 0, so the loop has just put the key here. The grey makes a key taken from the
  // top-left corner show up as a mismatch.
  image.setPixel(0, 0, qRgb(200, 200, 200));
  // The diagonals do not always reach this corner: at a height of 6 it falls on 5 % 3 = 2, so the
  // key is set explicitly.
  image.setPixel(0, size.height() - 1, key);
  return image;
}

QImage Pattern(QSize size) {
  return Pattern(size, kRed, qRgb(1, 2, 3));
}

class PictureBoxTest : public testing::Test {
 protected:
  PictureBoxTest() {
    parent_.resize(60, 40);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kBackground));
    parent_.setPalette(palette);
    parent_.setAutoFillBackground(true);
    box_ = new PictureBox(&parent_);
    box_->setGeometry(kBox);
  }

  // Encodes in memory and hands the bytes to folder_. BMP stores the colours without loss, which
  // the exact comparisons depend on.
  std::filesystem::path Save(const std::string& name, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return folder_.Write(
        name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }

  // The first pixel of the parent that differs from Picture drawn at Offset in the box, with the
  // Key colour left out when given, and the background everywhere else.
  std::string FirstMismatch(const QImage& picture, QPoint offset, const QRgb* key = nullptr) {
    // Grabbing the parent renders its child too. RGB32 pixels read back as opaque, like the values
    // of qRgb, so whole QRgb values can be compared.
    const QImage shot = parent_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        QRgb want = kBackground;
        // With an offset of (-5, -2), the box's first pixel, (10, 5) in the parent, maps to (5, 2)
        // in the picture.
        const QPoint inPicture = QPoint(x, y) - kBox.topLeft() - offset;
        // The bounds are tested before pixel(), which needs a point inside the picture. A null
        // picture contains no point, so plain background is then expected throughout.
        if (kBox.contains(x, y) && picture.rect().contains(inPicture) &&
            !(key && picture.pixel(inPicture) == *key)) {
          want = picture.pixel(inPicture);
        }
        if (shot.pixel(x, y) != want) {
          return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                 QColor(shot.pixel(x, y)).name().toStdString() + " instead of " +
                 QColor(want).name().toStdString();
        }
      }
    }
    return "";
  }

  TestFolder folder_;
  QWidget parent_;
  // Belongs to parent_ as its Qt child and is destroyed with it, so the fixture never deletes it.
  PictureBox* box_;
};

// The offset is where the picture's top-left corner lands inside the box. An 8 x 6 picture centred
// in 20 x 16 gives (20 - 8) / 2 = 6 and (16 - 6) / 2 = 5; a larger picture gives negative values
// and loses its edges.
struct DrawCase {
  const char* name;
  QSize picture;
  bool center;
  bool transparent;
  QPoint offset;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << c.name;
}

class PictureBoxDraw : public PictureBoxTest, public testing::WithParamInterface<DrawCase> {};

// Both flags are set after loading, so they must also take effect on a picture the box already
// holds.
TEST_P(PictureBoxDraw, DrawsAtItsOwnSizeClippedToTheBox) {
  const DrawCase& c = GetParam();
  const QImage picture = Pattern(c.picture);
  box_->LoadFromFile(Save("picture.bmp", picture));
  box_->setCenter(c.center);
  box_->setTransparent(c.transparent);
  EXPECT_EQ(FirstMismatch(picture, c.offset, c.transparent ? &kRed : nullptr), "");
}

// Centring halves truncate towards zero: 20 - 31 gives -5, not -6.
INSTANTIATE_TEST_SUITE_P(
    PictureBox, PictureBoxDraw,
    testing::Values(DrawCase{"TopLeftSmaller", QSize(8, 6), false, false, QPoint(0, 0)},
                    DrawCase{"TopLeftLarger", QSize(30, 20), false, false, QPoint(0, 0)},
                    DrawCase{"CentredSmaller", QSize(8, 6), true, false, QPoint(6, 5)},
                    DrawCase{"CentredLarger", QSize(30, 20), true, false, QPoint(-5, -2)},
                    DrawCase{"CentredOddLarger", QSize(31, 21), true, false, QPoint(-5, -2)},
                    DrawCase{"Transparent", QSize(8, 6), false, true, QPoint(0, 0)},
                    DrawCase{"TransparentCentred", QSize(31, 21), true, true, QPoint(-5, -2)}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(PictureBoxTest, TransparentColourFollowsEachNewPictureAndTheFlag) {
  box_->setTransparent(true);
  const QImage red = Pattern(QSize(8, 6), kRed, kGreen);
  box_->LoadFromFile(Save("red.bmp", red));
  EXPECT_EQ(FirstMismatch(red, QPoint(0, 0), &kRed), "");

  const QImage green = Pattern(QSize(8, 6), kGreen, kRed);
  box_->LoadFromFile(Save("green.bmp", green));
  // Had red stayed the key, the red diagonal of this picture would show the background and the
  // green one would be painted.
  EXPECT_EQ(FirstMismatch(green, QPoint(0, 0), &kGreen), "");

  // Dropping the flag must bring the green pixels back without another load.
  box_->setTransparent(false);
  EXPECT_EQ(FirstMismatch(green, QPoint(0, 0)), "");
}

TEST_F(PictureBoxTest, AutoSizeFitsTheBoxToEachPicture) {
  box_->LoadFromFile(Save("large.bmp", Pattern(QSize(30, 20))));
  EXPECT_EQ(box_->geometry(), kBox);

  // Switching the flag on fits the box at once to the picture already loaded, and the top-left
  // corner stays in place.
  box_->setAutoSize(true);
  EXPECT_EQ(box_->geometry(), QRect(kBox.topLeft(), QSize(30, 20)));

  box_->LoadFromFile(Save("small.bmp", Pattern(QSize(8, 6))));
  EXPECT_EQ(box_->geometry(), QRect(kBox.topLeft(), QSize(8, 6)));

  // With no picture there is no size to fit, so the box keeps its last one.
  box_->ClearPicture();
  EXPECT_EQ(box_->size(), QSize(8, 6));
}

TEST_F(PictureBoxTest, FailedLoadKeepsThePictureAndItsSource) {
  const QImage picture = Pattern(QSize(8, 6));
  const std::filesystem::path file = Save("picture.bmp", picture);
  box_->LoadFromFile(file);
  EXPECT_EQ(box_->sourceFile(), file);
  EXPECT_EQ(box_->storedPictureName(), QString());
  // QImage equality also compares the format, so the decoded picture is brought to the pattern's
  // format first.
  EXPECT_EQ(box_->picture().convertToFormat(QImage::Format_RGB32), picture);

  folder_.Write("broken.bmp", "BM broken");
  const struct {
    std::filesystem::path file;
    std::string message;
  } failures[] = {
      {"broken.bmp", "Bitmap image is not valid"},
      {"picture.gif", "Unknown picture file extension (.gif)"},
      {"missing.bmp",
       std::string("Не удалось открыть файл «missing.bmp»: "_cp)},  // then the system's reason
  };
  // The state is checked after each failure, so a load that dropped the old picture before failing
  // would be caught.
  for (const auto& failure : failures) {
    try {
      box_->LoadFromFile(failure.file);
      ADD_FAILURE() << failure.file << " loaded";
    } catch (const Error& e) {
      // Only the start is compared, because the reason that follows the file name depends on the
      // system.
      EXPECT_EQ(std::string(e.what()).substr(0, failure.message.size()), failure.message);
    }
    EXPECT_EQ(box_->sourceFile(), file);
    EXPECT_EQ(box_->picture().convertToFormat(QImage::Format_RGB32), picture);
  }
  EXPECT_EQ(FirstMismatch(picture, QPoint(0, 0)), "");
}

TEST_F(PictureBoxTest, MissingStoredPictureRaisesAndKeepsThePicture) {
  const std::filesystem::path file = Save("picture.bmp", Pattern(QSize(8, 6)));
  box_->LoadFromFile(file);
  const struct {
    QString name;
    std::string message;
  } failures[] = {
      {QStringLiteral("no_such_picture.bmp"), "Stored picture \"no_such_picture.bmp\" is missing"},
      {QStringLiteral("no_such_picture.gif"), "Unknown picture file extension (.gif)"},
  };
  for (const auto& failure : failures) {
    try {
      box_->setStoredPicture(failure.name);
      ADD_FAILURE() << failure.message;
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), failure.message);
    }
    EXPECT_EQ(box_->sourceFile(), file);
    EXPECT_EQ(box_->storedPictureName(), QString());
    EXPECT_EQ(box_->picture().size(), QSize(8, 6));
  }

  // An empty name is not an error: it clears the picture and its source, unlike the unknown names
  // above.
  box_->setStoredPicture(QString());
  EXPECT_TRUE(box_->picture().isNull());
  EXPECT_EQ(box_->sourceFile(), std::filesystem::path());
  EXPECT_EQ(FirstMismatch(QImage(), QPoint(0, 0)), "");
}

TEST_F(PictureBoxTest, AssignCopiesThePictureWithItsSourceAndClearForgetsBoth) {
  const QImage picture = Pattern(QSize(8, 6));
  const std::filesystem::path file = Save("picture.bmp", picture);
  PictureBox original;
  original.LoadFromFile(file);

  box_->AssignPicture(original);
  EXPECT_EQ(box_->sourceFile(), file);
  EXPECT_EQ(box_->storedPictureName(), QString());
  EXPECT_EQ(FirstMismatch(picture, QPoint(0, 0)), "");

  box_->ClearPicture();
  EXPECT_TRUE(box_->picture().isNull());
  EXPECT_EQ(box_->sourceFile(), std::filesystem::path());
  EXPECT_EQ(FirstMismatch(QImage(), QPoint(0, 0)), "");
  // Clearing the copy must leave the box it came from untouched.
  EXPECT_EQ(original.sourceFile(), file);
}

}  // namespace
