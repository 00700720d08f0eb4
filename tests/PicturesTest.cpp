/*
 * Checks the picture decoders on files built in memory, so the expected colours are known without
 * sample files. JPEGs are encoded with libjpeg and bitmaps are assembled byte by byte; both then
 * go through the decoders whole, damaged, cut short or with altered header fields. Further tests
 * compare the verdict read from the headers with the result of real decoding, and load files from
 * disk to check the choice of decoder and the reuse of the last picture. Small helpers turn a
 * raised Error into its text so that messages can be compared directly.
 */
#include "graphics/Pictures.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

#include <QColor>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "tests/TestFolder.h"

namespace {

// Four solid quadrants; the size is odd so that padded rows and partial blocks are exercised.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// Numbers the quarters 0 and 1 along the top, 2 and 3 along the bottom. The halves are truncated,
// so the right side starts at x = 18 and the lower one at y = 11.
int Quadrant(int x, int y) {
  return (x < kWidth / 2 ? 0 : 1) + (y < kHeight / 2 ? 0 : 2);
}

// One way of encoding the four quadrants. The colours are indexed by Quadrant, and a grey case
// needs equal red, green and blue because Samples stores only the red.
struct JpegCase {
  const char* name;
  J_COLOR_SPACE space;
  bool adobeMarker;
  std::array<QColor, 4> colours;
  bool progressive = false;
  // When set, a progressive file of one DC scan and this many AC bands for each component.
  int bandsPerComponent = 0;
};

// GoogleTest finds this by argument type and prints the case by name instead of dumping its bytes.
void PrintTo(const JpegCase& c, std::ostream* out) {
  *out << c.name;
}

// Samples as the file stores them: CMYK as ink amounts, inverted when Adobe writes it.
std::vector<JSAMPLE> Samples(const JpegCase& c, const QColor& colour) {
  const int rgb[3] = {colour.red(), colour.green(), colour.blue()};
  switch (c.space) {
    case JCS_GRAYSCALE:
      return {static_cast<JSAMPLE>(rgb[0])};
    case JCS_CMYK: {
      std::vector<JSAMPLE> out;
      // A red of 220 is stored as 220 with the Adobe marker and as 35 without it. Black ink is
      // left at none, which is 255 inverted or 0 plain, so the other three inks alone carry the
      // colour.
      for (int v : rgb) out.push_back(static_cast<JSAMPLE>(c.adobeMarker ? v : 255 - v));
      out.push_back(static_cast<JSAMPLE>(c.adobeMarker ? 255 : 0));
      return out;
    }
    default:
      return {static_cast<JSAMPLE>(rgb[0]), static_cast<JSAMPLE>(rgb[1]),
              static_cast<JSAMPLE>(rgb[2])};
  }
}

// Compresses the quadrants into memory and returns the file's bytes. The libjpeg calls depend on
// their order: the input description comes before the defaults, and the overrides come after the
// defaults but before compression starts.
std::string EncodeJpeg(const JpegCase& c) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal error, so wrong settings here stop the whole
  // test program instead of failing one test.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself, and the caller has to free it.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.in_color_space = c.space;
  info.input_components = c.space == JCS_GRAYSCALE ? 1 : c.space == JCS_CMYK ? 4 : 3;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, c.space == JCS_RGB ? JCS_YCbCr : c.space);
  // Has to follow jpeg_set_colorspace, which sets this flag itself according to the colour space
  // and would overwrite the choice.
  info.write_Adobe_marker = c.adobeMarker;
  jpeg_set_quality(&info, 95, TRUE);
  if (c.progressive) jpeg_simple_progression(&info);
  // Declared outside the condition because info keeps a bare pointer to the script, so the vector
  // must outlive the compression.
  std::vector<jpeg_scan_info> scans;
  if (c.bandsPerComponent > 0) {
    // A progressive file may put the DC coefficients of several components in one scan, but an AC
    // scan holds just one component. Hence one shared scan here and separate ones below.
    scans.push_back({info.num_components, {0, 1, 2, 3}, 0, 0, 0, 0});
    for (int component = 0; component < info.num_components; ++component) {
      for (int band = 0; band < c.bandsPerComponent; ++band) {
        // The 63 AC coefficients split into bands of nearly equal size.
        const int first = 1 + band * 63 / c.bandsPerComponent;
        // Neighbouring bands meet without a gap: with 33 bands, band 0 covers 1 to 1, band 1
        // covers 2 to 3 and band 32 covers 62 to 63. More than 63 bands would leave some empty.
        const int last = (band + 1) * 63 / c.bandsPerComponent;
        scans.push_back({1, {component, 0, 0, 0}, first, last, 0, 0});
      }
    }
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row;
  for (int y = 0; y < kHeight; ++y) {
    row.clear();
    for (int x = 0; x < kWidth; ++x) {
      for (JSAMPLE s : Samples(c, c.colours[static_cast<std::size_t>(Quadrant(x, y))])) {
        row.push_back(s);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The buffer and size are final only after jpeg_finish_compress. The bytes are copied before the
  // buffer is released with free, as libjpeg allocated it with malloc.
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

const JpegCase kRgbJpeg = {
    "Rgb",
    JCS_RGB,
    false,
    {QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 210), QColor(240, 240, 240)}};

// Turns the outcome into text, with "no error" for a successful decode. Only Error is caught, so
// an exception of another type still fails the test.
std::string ErrorOf(std::string_view bytes) {
  try {
    pictures::DecodeJpeg(bytes);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

class JpegDecode : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegDecode, GivesSizeAndColoursOfEachQuadrant) {
  const JpegCase& c = GetParam();
  const QImage image = pictures::DecodeJpeg(EncodeJpeg(c));
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  EXPECT_TRUE(image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32);
  // One point in each quadrant, away from the borders at x = 18 and y = 11, where lossy coding
  // mixes neighbouring colours. The tolerance of 8 covers the remaining loss.
  for (const QPoint at : {QPoint(3, 3), QPoint(33, 3), QPoint(3, 19), QPoint(33, 19)}) {
    const QColor want = c.colours[static_cast<std::size_t>(Quadrant(at.x(), at.y()))];
    const QColor got = image.pixelColor(at);
    EXPECT_NEAR(got.red(), want.red(), 8) << at.x() << "," << at.y();
    EXPECT_NEAR(got.green(), want.green(), 8) << at.x() << "," << at.y();
    EXPECT_NEAR(got.blue(), want.blue(), 8) << at.x() << "," << at.y();
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegDecode,
                         testing::Values(JpegCase{"Gray",
                                                  JCS_GRAYSCALE,
                                                  false,
                                                  {QColor(30, 30, 30), QColor(100, 100, 100),
                                                   QColor(170, 170, 170), QColor(240, 240, 240)}},
                                         kRgbJpeg,
                                         JpegCase{"Progressive",
                                                  JCS_RGB,
                                                  false,
                                                  {QColor(220, 30, 30), QColor(30, 200, 40),
                                                   QColor(30, 40, 210), QColor(240, 240, 240)},
                                                  true},
                                         JpegCase{"AdobeCmyk",
                                                  JCS_CMYK,
                                                  true,
                                                  {QColor(220, 30, 30), QColor(30, 200, 40),
                                                   QColor(30, 40, 210), QColor(240, 240, 240)}},
                                         JpegCase{"PlainCmyk",
                                                  JCS_CMYK,
                                                  false,
                                                  {QColor(220, 30, 30), QColor(30, 200, 40),
                                                   QColor(30, 40, 210), QColor(240, 240, 240)}}),
                         [](const testing::TestParamInfo<JpegCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PicturesJpeg, DamageRaisesTheDecodersMessage) {
  EXPECT_EQ(ErrorOf(""), "Empty input file");
  // A start marker with no other marker after it: the decoder runs to the end of the data without
  // finding an image.
  EXPECT_EQ(ErrorOf("\xFF\xD8" + std::string(300, 'x')), "JPEG datastream contains no image");

  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(4000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Not a JPEG file: starts with 0x%02x 0x%02x",
                static_cast<unsigned char>(noise[0]), static_cast<unsigned char>(noise[1]));
  EXPECT_EQ(ErrorOf(noise), expected);

  // Noise after a valid header must fail or decode, never crash.
  const std::string good = EncodeJpeg(kRgbJpeg);
  // Starting at 2 keeps the start marker, so damage gets past the first check. Windows of 16 bytes
  // every 7 overlap, and each byte after the marker is hit in at least one copy.
  for (std::size_t at = 2; at < good.size(); at += 7) {
    std::string damaged = good;
    for (std::size_t i = at; i < damaged.size() && i < at + 16; ++i) {
      damaged[i] = static_cast<char>(random() & 0xFF);
    }
    // The result is ignored because either outcome is accepted; only a crash or an exception of
    // another type fails here.
    ErrorOf(damaged);
  }
}

// A file cut short is a warning for libjpeg: the rows it has, and nothing on stderr.
TEST(PicturesJpeg, TruncatedFileStillGivesAPictureSilently) {
  const std::string good = EncodeJpeg(kRgbJpeg);
  // The default libjpeg handler prints warnings to stderr, so the capture must start before
  // decoding.
  testing::internal::CaptureStderr();
  const QImage image = pictures::DecodeJpeg(good.substr(0, good.size() * 2 / 3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
}

// The frame header's height and width, big-endian, set to claim another size.
std::string WithJpegSize(std::string bytes, unsigned width, unsigned height) {
  // FF C0 marks a baseline frame. A progressive file uses another marker, so this helper suits
  // only files encoded without progression or bands.
  const std::size_t frame = bytes.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  // Marker, length, precision, then height and width.
  const unsigned char size[4] = {
      static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
      static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width)};
  // The order is height, then width, two bytes each with the high byte first: 10000 becomes 27 10
  // in hexadecimal. Both values must fit in 16 bits.
  bytes.replace(frame + 5, 4, reinterpret_cast<const char*>(size), 4);
  return bytes;
}

// A header of a few hundred bytes claiming 10000 x 10000 pixels once cost 300 MB.
TEST(PicturesJpeg, LargeDimensionsAreRefusedFromTheHeader) {
  const std::string good = EncodeJpeg(kRgbJpeg);
  struct Case {
    unsigned width;
    unsigned height;
  };
  for (const Case c : {Case{10000, 10000}, Case{60000, 60000}, Case{4097, 16}, Case{16, 4097},
                       Case{4096, 3907}, Case{65000, 1}}) {
    // The cases reach the refusal in different ways. 4097 x 16 and 65000 x 1 have few pixels but
    // one side too long; 4096 x 3907 has acceptable sides but 16,003,072 pixels; 60000 x 60000 is
    // 3,600,000,000, more than a signed 32-bit integer holds.
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_EQ(ErrorOf(WithJpegSize(good, c.width, c.height)),
              "Picture is too large (" + size + ")");
  }
  // At the limits the claim is decoded, whatever the few bytes of pixels give.
  for (const Case c : {Case{4096, 16}, Case{16, 4096}}) {
    EXPECT_EQ(pictures::DecodeJpeg(WithJpegSize(good, c.width, c.height)).size(),
              QSize(static_cast<int>(c.width), static_cast<int>(c.height)));
  }
}

// A small progressive file of 500 scans once took seconds to decode.
TEST(PicturesJpeg, ManyScansAreRefusedWhileDecoding) {
  JpegCase c = kRgbJpeg;
  // The script alone makes libjpeg write a progressive file, so the progressive flag can stay
  // false.
  c.bandsPerComponent = 33;  // 1 + 3 x 33 = 100 scans
  EXPECT_EQ(pictures::DecodeJpeg(EncodeJpeg(c)).size(), QSize(kWidth, kHeight));
  // Three more scans, 1 + 3 x 34 = 103, go past the limit. The 63 bands below give 190, with one
  // coefficient in each.
  c.bandsPerComponent = 34;
  EXPECT_EQ(ErrorOf(EncodeJpeg(c)), "JPEG image has more than 100 scans");
  c.bandsPerComponent = 63;
  EXPECT_EQ(ErrorOf(EncodeJpeg(c)), "JPEG image has more than 100 scans");
}

struct BmpCase {
  const char* name;
  int bits;
  bool topDown;
  std::vector<QRgb> palette;
  std::vector<std::uint32_t> pixels;  // 3 x 2, top row first: palette indices or 0xRRGGBB
};

void PrintTo(const BmpCase& c, std::ostream* out) {
  *out << c.name;
}

// Appends the low bytes of the value, lowest first. 0x123456 in three bytes becomes 56 34 12,
// which is the blue, green, red order a bitmap wants. The count must not exceed 4, the width of
// the value.
void PutLe(std::string& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

constexpr int kBmpWidth = 3;
constexpr int kBmpHeight = 2;

// Builds a whole bitmap file: the rows first, because the headers need their size, then the
// headers, the palette and the rows. Tests overwrite fields at fixed offsets (width at 18, height
// at 22, bits at 28, compression at 30), so the order and width of the fields must not change.
std::string Bitmap(const BmpCase& c) {
  std::string rows;
  for (int r = 0; r < kBmpHeight; ++r) {
    // Bitmaps normally store the bottom row first, so file row 0 takes y = 1 of the two unless the
    // case is top-down.
    const int y = c.topDown ? r : kBmpHeight - 1 - r;
    std::string line;
    unsigned acc = 0;
    int filled = 0;
    for (int x = 0; x < kBmpWidth; ++x) {
      const std::uint32_t p = c.pixels[static_cast<std::size_t>(y * kBmpWidth + x)];
      if (c.bits <= 8) {
        // Packs indices from the high bits down. Each index must fit in the bit count, or it would
        // spill into its neighbour.
        acc = acc << c.bits | p;
        filled += c.bits;
        if (filled == 8) {
          line.push_back(static_cast<char>(acc));
          acc = 0;
          filled = 0;
        }
      } else {
        PutLe(line, p & 0xFFFFFF, 3);
        if (c.bits == 32) line.push_back('\0');
      }
    }
    // Moves a partly filled byte up to the high bits. The 1-bit row 1, 0, 1 leaves 101 after three
    // bits, and a shift by 5 gives A0 in hexadecimal. Rows are then padded to a multiple of 4
    // bytes, so 9 bytes of 24-bit pixels become 12.
    if (filled > 0) line.push_back(static_cast<char>(acc << (8 - filled)));
    while (line.size() % 4 != 0) line.push_back('\0');
    rows += line;
  }
  const auto offset = static_cast<std::uint32_t>(14 + 40 + 4 * c.palette.size());
  std::string out = "BM";
  PutLe(out, offset + static_cast<std::uint32_t>(rows.size()), 4);
  PutLe(out, 0, 4);
  PutLe(out, offset, 4);
  PutLe(out, 40, 4);
  PutLe(out, kBmpWidth, 4);
  // A negative height marks rows stored top first; -2 is written as FE FF FF FF.
  PutLe(out, static_cast<std::uint32_t>(c.topDown ? -kBmpHeight : kBmpHeight), 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<std::uint32_t>(c.bits), 2);
  PutLe(out, 0, 4);
  PutLe(out, static_cast<std::uint32_t>(rows.size()), 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, static_cast<std::uint32_t>(c.palette.size()), 4);
  PutLe(out, 0, 4);
  // The mask drops the opaque alpha that qRgb adds, leaving the fourth byte of the entry zero.
  for (QRgb colour : c.palette) PutLe(out, colour & 0xFFFFFF, 4);
  return out + rows;
}

// Blue falls by one with each entry, so up to 256 entries all differ and a wrong index shows up as
// a wrong colour.
std::vector<QRgb> Palette(int size) {
  std::vector<QRgb> palette;
  for (int i = 0; i < size; ++i) {
    palette.push_back(qRgb((i * 37) % 256, (i * 91) % 256, 255 - i % 256));
  }
  return palette;
}

const BmpCase kTrueColour = {
    "Bits24", 24, false, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000}};

class BmpDecode : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecode, GivesEachPixelsColour) {
  const BmpCase& c = GetParam();
  const QImage image = pictures::DecodeBmp(Bitmap(c));
  ASSERT_EQ(image.size(), QSize(kBmpWidth, kBmpHeight));
  for (int y = 0; y < kBmpHeight; ++y) {
    for (int x = 0; x < kBmpWidth; ++x) {
      const std::uint32_t p = c.pixels[static_cast<std::size_t>(y * kBmpWidth + x)];
      // A palette entry already has its alpha from qRgb, while a direct colour is a bare 0xRRGGBB
      // and gets an opaque one here.
      const QRgb want = c.bits <= 8 ? c.palette[p] : (0xFF000000u | p);
      EXPECT_EQ(QColor(image.pixel(x, y)), QColor(want)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BmpDecode,
    testing::Values(
        BmpCase{"Bits1", 1, false, {qRgb(0, 0, 0), qRgb(255, 255, 0)}, {1, 0, 1, 0, 0, 1}},
        BmpCase{"Bits4", 4, false, Palette(16), {0, 5, 15, 9, 1, 14}},
        BmpCase{"Bits8", 8, false, Palette(200), {0, 199, 77, 128, 3, 150}}, kTrueColour,
        BmpCase{
            "Bits32", 32, false, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000}},
        BmpCase{
            "TopDown", 24, true, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000}}),
    [](const testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.name); });

TEST(PicturesBmp, DamagedBitmapIsNotValid) {
  const std::string good = Bitmap(kTrueColour);
  std::string badBits = good;
  badBits[28] = 7;
  // Thirty bytes end inside the 54 bytes of headers. Cutting 4 bytes from the end removes the last
  // row's 3 bytes of padding and one byte of a pixel, so the pixel data itself is incomplete.
  const std::string damaged[] = {
      "", "BM", good.substr(0, 30), good.substr(0, good.size() - 4), "XX" + good.substr(2), badBits,
  };
  for (const std::string& bytes : damaged) {
    try {
      pictures::DecodeBmp(bytes);
      ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << bytes.size() << " bytes";
    }
  }
}

std::string BmpError(std::string_view bytes) {
  try {
    pictures::DecodeBmp(bytes);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// Overwrites four bytes in place, low byte first, so the file's length and other fields stay as
// they were. The copy taken by value lets calls be nested to change two fields.
std::string WithBmpField(std::string bytes, std::size_t at, std::uint32_t value) {
  std::string field;
  PutLe(field, value, 4);
  return bytes.replace(at, 4, field);
}

// A run-length bitmap of a kilobyte once unfolded into 127 MB; a plain one claims as much.
TEST(PicturesBmp, LargeDimensionsAreRefusedFromTheHeader) {
  const std::string plain = Bitmap(kTrueColour);
  // Every run is an end of bitmap: Qt would give the whole picture for the few bytes.
  const std::string runs =
      WithBmpField(Bitmap({"Rle8", 8, false, Palette(2), {0, 0, 0, 0, 0, 0}}), 30, 1);
  struct Case {
    std::string bytes;
    std::string size;
  };
  // The files still hold only their few bytes of pixels, so the size must be refused before the
  // data is found missing. A height of -5000 is reported without its sign, and 4001 x 4000 is
  // refused for its 16,004,000 pixels although both sides are below 4096.
  const std::vector<Case> cases = {
      {WithBmpField(plain, 18, 5000), "5000 x 2"},
      {WithBmpField(plain, 22, 5000), "3 x 5000"},
      {WithBmpField(plain, 22, static_cast<std::uint32_t>(-5000)), "3 x 5000"},
      {WithBmpField(WithBmpField(runs, 18, 4001), 22, 4000), "4001 x 4000"},
      {WithBmpField(WithBmpField(runs, 18, 30000), 22, 4), "30000 x 4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BmpError(c.bytes), "Picture is too large (" + c.size + ")");
  }
  EXPECT_EQ(pictures::DecodeBmp(WithBmpField(WithBmpField(runs, 18, 4096), 22, 16)).size(),
            QSize(4096, 16));
}

// The checker reads what the game refuses from the headers alone; it must agree with decoding,
// message for message.
TEST(PicturesHeader, TellsWhatDecodingWouldRefuse) {
  using Kind = pictures::HeaderVerdict::Kind;
  const std::string jpeg = EncodeJpeg(kRgbJpeg);
  // One case is reused, so each file is encoded straight after its band count is set.
  JpegCase scans = kRgbJpeg;
  scans.bandsPerComponent = 33;
  const std::string hundredScans = EncodeJpeg(scans);
  scans.bandsPerComponent = 34;
  const std::string tooManyScans = EncodeJpeg(scans);
  const std::string bitmap = Bitmap(kTrueColour);
  const std::string runs =
      WithBmpField(Bitmap({"Rle8", 8, false, Palette(2), {0, 0, 0, 0, 0, 0}}), 30, 1);
  struct Case {
    const char* name;
    pictures::Decoder decoder;
    std::string bytes;
    Kind kind;
  };
  // The decoder in each case also tells InspectHeader which format to expect, so a good bitmap
  // given with the JPEG decoder is unreadable, and the reverse.
  const std::vector<Case> cases = {
      {"jpeg", pictures::DecodeJpeg, jpeg, Kind::kFine},
      {"jpeg 65000 a side", pictures::DecodeJpeg, WithJpegSize(jpeg, 65000, 65000),
       Kind::kTooLarge},
      {"jpeg 4096 x 3907", pictures::DecodeJpeg, WithJpegSize(jpeg, 4096, 3907), Kind::kTooLarge},
      {"jpeg of 100 scans", pictures::DecodeJpeg, hundredScans, Kind::kFine},
      {"jpeg of 101 scans", pictures::DecodeJpeg, tooManyScans, Kind::kTooManyScans},
      {"empty jpeg", pictures::DecodeJpeg, "", Kind::kUnreadable},
      {"no jpeg", pictures::DecodeJpeg, bitmap, Kind::kUnreadable},
      {"bitmap", pictures::DecodeBmp, bitmap, Kind::kFine},
      {"bitmap 2147483647 wide", pictures::DecodeBmp, WithBmpField(bitmap, 18, 0x7FFFFFFF),
       Kind::kTooLarge},
      {"bitmap cut short", pictures::DecodeBmp, bitmap.substr(0, bitmap.size() - 4),
       Kind::kUnreadable},
      {"no bitmap", pictures::DecodeBmp, jpeg, Kind::kUnreadable},
      {"run-length bitmap", pictures::DecodeBmp, runs, Kind::kFine},
      {"run-length bitmap 4001 x 4000", pictures::DecodeBmp,
       WithBmpField(WithBmpField(runs, 18, 4001), 22, 4000), Kind::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pictures::HeaderVerdict verdict = pictures::InspectHeader(c.decoder, c.bytes);
    EXPECT_EQ(verdict.kind, c.kind);
    // Stays empty when decoding succeeds, so a verdict of kFine must carry an empty message too.
    std::string error;
    try {
      c.decoder(c.bytes);
    } catch (const Error& e) {
      error = e.what();
    }
    EXPECT_EQ(verdict.message, error);
  }
}

std::string LoadError(const std::filesystem::path& file) {
  try {
    pictures::LoadPicture(file);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(PicturesLoad, ChoosesTheDecoderByExtensionInAnyCase) {
  TestFolder folder;
  const std::string jpeg = EncodeJpeg(kRgbJpeg);
  const std::string bitmap = Bitmap(kTrueColour);
  const struct {
    const char* name;
    // A reference to the strings above, which outlive the table, so the encoded files are not
    // copied.
    const std::string& bytes;
    QSize size;
  } cases[] = {
      {"photo.JPG", jpeg, QSize(kWidth, kHeight)},
      {"photo.jpeg", jpeg, QSize(kWidth, kHeight)},
      {"tile.Bmp", bitmap, QSize(kBmpWidth, kBmpHeight)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pictures::LoadPicture(folder.Write(c.name, c.bytes)).size(), c.size) << c.name;
  }
  // The content is not sniffed: a bitmap named as a JPEG goes to libjpeg.
  EXPECT_EQ(LoadError(folder.Write("tile.jpg", bitmap)), "Not a JPEG file: starts with 0x42 0x4d");
}

// The last picture decoded is given back for the same bytes; a file changed in place is decoded
// anew, whatever its name.
TEST(PicturesLoad, AFileChangedInPlaceIsDecodedAnew) {
  TestFolder folder;
  JpegCase other = kRgbJpeg;
  // Same size and name but other colours, so only the content tells the two files apart.
  other.colours = {Qt::black, Qt::black, Qt::black, Qt::black};
  const std::filesystem::path file = folder.Write("portrait.jpg", EncodeJpeg(kRgbJpeg));
  const QImage first = pictures::LoadPicture(file);
  EXPECT_EQ(pictures::LoadPicture(file), first);
  // Writes over the same path. A result remembered by name alone would give the first picture back
  // here.
  folder.Write("portrait.jpg", EncodeJpeg(other));
  const QImage changed = pictures::LoadPicture(file);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed, pictures::DecodeJpeg(EncodeJpeg(other)));
}

// None of these files exists, so an attempt to open one would give the open error instead. The
// last name shows that only the file's own extension counts, not that of its folder.
TEST(PicturesLoad, UnknownExtensionIsRefusedBeforeOpening) {
  TestFolder folder;
  EXPECT_EQ(LoadError("absent.png"), "Unknown picture file extension (.png)");
  EXPECT_EQ(LoadError("absent"), "Unknown picture file extension ()");
  EXPECT_EQ(LoadError("dir.jpg/absent"), "Unknown picture file extension ()");
}

TEST(PicturesLoad, MissingFileRaisesTheOpenError) {
  TestFolder folder;
  const std::string message = LoadError("absent.bmp");
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // system's reason open.
  EXPECT_EQ(message.rfind(std::string("Не удалось открыть файл «absent.bmp»: "_cp), 0), 0u)
      << message;
}

}  // namespace
