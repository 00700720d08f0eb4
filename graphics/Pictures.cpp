#include "graphics/Pictures.h"

#include <QFile>
#include <QHash>

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using pictures::kMaxPixels;
using pictures::kMaxScans;
using pictures::kMaxSide;

// libjpeg's error_exit must not return. It jumps back to the step that called libjpeg, which
// reports the failure; the Error is raised by C++ code once no libjpeg frame is on the stack.
struct JpegErrors {
  jpeg_error_mgr manager;  // first, so that the pointer libjpeg hands back is ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

}  // namespace

extern "C" {

static void JumpBack(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings, such as a truncated file, still give a picture; they are no business of stderr.
static void Silence(j_common_ptr) {}

static void LimitScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "JPEG image has more than %d scans",
                pictures::kMaxScans);
  std::longjmp(errors->jump, 1);
}

}  // extern "C"

namespace pictures {
namespace {

bool Fits(std::uint64_t width, std::uint64_t height) {
  return width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::string TooLargeMessage(std::uint64_t width, std::uint64_t height) {
  return "Picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
}

void CheckSize(std::uint64_t width, std::uint64_t height) {
  if (!Fits(width, height)) throw Error(TooLargeMessage(width, height));
}

std::string TooManyScansMessage() {
  return "JPEG image has more than " + std::to_string(kMaxScans) + " scans";
}

// The steps that call libjpeg set the jump target and hold no objects with destructors, so that
// a jump out of libjpeg skips nothing that needs cleaning up.
class JpegDecoder {
 public:
  JpegDecoder() {
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = JumpBack;
    errors_.manager.output_message = Silence;
    progress_.progress_monitor = LimitScans;
  }
  ~JpegDecoder() { jpeg_destroy_decompress(&info_); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  jpeg_decompress_struct& info() { return info_; }
  const char* Message() const { return errors_.message; }
  [[noreturn]] void Fail() const { throw Error(errors_.message); }

  bool ReadHeader(const unsigned char* data, unsigned long size) {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&info_);
    info_.progress = &progress_;
    jpeg_mem_src(&info_, data, size);
    jpeg_read_header(&info_, TRUE);
    return true;
  }

  // Row by row into Bits; Convert turns a decoded row of Width pixels into 32-bit pixels.
  bool ReadRows(unsigned char* bits, std::size_t stride, JSAMPLE* row, JDIMENSION width,
                int components, void (*convert)(const JSAMPLE*, unsigned char*, JDIMENSION)) {
    if (setjmp(errors_.jump)) return false;
    jpeg_start_decompress(&info_);
    if (info_.output_width != width || info_.output_components != components) {
      std::snprintf(errors_.message, sizeof errors_.message, "JPEG decoder gave unexpected rows");
      return false;
    }
    while (info_.output_scanline < info_.output_height) {
      unsigned char* target = bits + stride * info_.output_scanline;
      JSAMPROW rows[1] = {row};
      if (jpeg_read_scanlines(&info_, rows, 1) != 1) {
        std::snprintf(errors_.message, sizeof errors_.message, "JPEG decoder stopped early");
        return false;
      }
      convert(row, target, width);
    }
    // No jpeg_finish_decompress: every row is in, and damage after the last scan must not cost
    // us the picture.
    return true;
  }

 private:
  jpeg_decompress_struct info_{};
  JpegErrors errors_{};
  jpeg_progress_mgr progress_{};
};

// Rows are written in the screen's 32-bit format, opaque, so that a paint copies the pixels
// instead of converting them (Qt converts 24-bit pictures on its thread pool at every paint).
void Put(unsigned char* out, JDIMENSION x, unsigned red, unsigned green, unsigned blue) {
  reinterpret_cast<QRgb*>(out)[x] =
      qRgb(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

void GrayRow(const JSAMPLE* row, unsigned char* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x) Put(out, x, row[x], row[x], row[x]);
}

void RgbRow(const JSAMPLE* row, unsigned char* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x) {
    const JSAMPLE* p = row + 3 * x;
    Put(out, x, p[0], p[1], p[2]);
  }
}

unsigned Ink(unsigned colour, unsigned black) {
  return (colour * black + 127) / 255;
}

// Photoshop writes CMYK with an Adobe marker and every sample inverted (255 is no ink); YCCK,
// which only Adobe writes, comes out of libjpeg inverted in the same way.
void InvertedCmykRow(const JSAMPLE* row, unsigned char* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x) {
    const JSAMPLE* p = row + 4 * x;
    Put(out, x, Ink(p[0], p[3]), Ink(p[1], p[3]), Ink(p[2], p[3]));
  }
}

void PlainCmykRow(const JSAMPLE* row, unsigned char* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x) {
    const JSAMPLE* p = row + 4 * x;
    const unsigned black = 255u - p[3];
    Put(out, x, Ink(255u - p[0], black), Ink(255u - p[1], black), Ink(255u - p[2], black));
  }
}

// How the rows of a file's colour space are decoded and turned into pixels.
struct RowFormat {
  J_COLOR_SPACE space;
  int components;
  void (*convert)(const JSAMPLE*, unsigned char*, JDIMENSION);
};

constexpr const char* kUnsupportedSpace = "JPEG colour space is not supported";

std::optional<RowFormat> RowFormatOf(const jpeg_decompress_struct& info) {
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      return RowFormat{JCS_GRAYSCALE, 1, GrayRow};
    case JCS_RGB:
    case JCS_YCbCr:
      return RowFormat{JCS_RGB, 3, RgbRow};
    case JCS_CMYK:
    case JCS_YCCK:
      return RowFormat{JCS_CMYK, 4, info.saw_Adobe_marker ? InvertedCmykRow : PlainCmykRow};
    default:
      return std::nullopt;
  }
}

// The scans of a JPEG file, counted from its markers: each begins with an SOS marker, and the
// coded data after it holds no marker but restarts (0xFF 0xD0 to 0xD7) and stuffed 0xFF 0x00.
int ScanCount(std::string_view bytes) {
  int scans = 0;
  std::size_t at = 2;  // after the start of image
  while (at + 1 < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
      ++at;  // coded data of a scan
      continue;
    }
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += marker == 0xFF ? 1 : 2;
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    if (marker == 0xDA) ++scans;
    if (at + 3 >= bytes.size()) break;
    at += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<unsigned char>(bytes[at + 3]));
  }
  return scans;
}

std::uint32_t Le(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// Where the pixels of a bitmap lie, from its headers.
struct BitmapLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative for rows stored from the top
  std::uint64_t bits = 0;
  std::uint32_t compression = 0;
  std::uint64_t start = 0;   // of the first pixel row
  std::uint64_t stride = 0;  // of an uncompressed row
};

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

std::optional<BitmapLayout> ReadLayout(std::string_view bytes) {
  if (bytes.size() < 18 || bytes.substr(0, 2) != "BM") return std::nullopt;
  const std::uint64_t headerSize = Le(bytes, 14, 4);
  BitmapLayout layout;
  if (headerSize == 12) {
    if (bytes.size() < 26) return std::nullopt;
    layout.width = Le(bytes, 18, 2);
    layout.height = Le(bytes, 20, 2);
    layout.bits = Le(bytes, 24, 2);
  } else if (headerSize >= 40) {
    if (bytes.size() < 54) return std::nullopt;
    layout.width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    layout.height = static_cast<std::int32_t>(Le(bytes, 22, 4));
    layout.bits = Le(bytes, 28, 2);
    layout.compression = Le(bytes, 30, 4);
  } else {
    return std::nullopt;
  }
  if (layout.width <= 0 || layout.height == 0) return std::nullopt;
  layout.stride = (static_cast<std::uint64_t>(layout.width) * layout.bits + 31) / 32 * 4;
  layout.start = std::max<std::uint64_t>(Le(bytes, 10, 4), 14 + headerSize);
  return layout;
}

std::uint64_t Rows(const BitmapLayout& layout) {
  return static_cast<std::uint64_t>(layout.height < 0 ? -layout.height : layout.height);
}

// Qt's reader stops quietly where uncompressed pixel rows run out and leaves the rest of the
// picture unset; a file cut short is refused instead. Compressed rows are left to the reader.
bool HasAllRows(std::string_view bytes, const BitmapLayout& layout) {
  if (layout.compression != kRgb && layout.compression != kBitFields) return true;
  if (layout.start > bytes.size()) return false;
  return layout.stride <= (bytes.size() - layout.start) / Rows(layout);
}

// Plain 24-bit bitmaps, the form of every picture the game ships, are read here: Qt's reader
// first looks through the image plugins, which costs more at start-up than the pictures do.
QImage DecodePlain24(std::string_view bytes, const BitmapLayout& layout) {
  QImage image(static_cast<int>(layout.width), static_cast<int>(Rows(layout)),
               QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < image.height(); ++y) {
    const std::uint64_t stored = layout.height < 0 ? y : Rows(layout) - 1 - y;
    const auto* row = reinterpret_cast<const unsigned char*>(bytes.data() + layout.start +
                                                             stored * layout.stride);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
  }
  return image;
}

// A compressed bitmap of a kilobyte may unfold into a hundred megabytes: the size the reader finds
// in the header is checked before it decodes a pixel, whatever our own reading of the header said.
class QtBitmapReader {
 public:
  explicit QtBitmapReader(std::string_view bytes)
      : data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))),
        buffer_(&data_) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    reader_.setFormat("BMP");
  }
  QImageReader& reader() { return reader_; }

 private:
  QByteArray data_;
  QBuffer buffer_;
  QImageReader reader_;
};

QImage DecodeWithQt(std::string_view bytes) {
  QtBitmapReader qt(bytes);
  const QSize size = qt.reader().size();
  if (!size.isValid()) return QImage();
  CheckSize(static_cast<std::uint64_t>(size.width()), static_cast<std::uint64_t>(size.height()));
  return qt.reader().read();
}

bool IsPlain24(const BitmapLayout& layout) {
  return layout.bits == 24 && layout.compression == kRgb;
}

constexpr const char* kInvalidBitmap = "Bitmap image is not valid";

HeaderVerdict Verdict(HeaderVerdict::Kind kind, std::string message) {
  HeaderVerdict verdict;
  verdict.kind = kind;
  verdict.message = std::move(message);
  return verdict;
}

HeaderVerdict SizeVerdict(std::uint64_t width, std::uint64_t height) {
  if (Fits(width, height)) return {};
  HeaderVerdict verdict = Verdict(HeaderVerdict::Kind::kTooLarge, TooLargeMessage(width, height));
  verdict.width = width;
  verdict.height = height;
  return verdict;
}

// In the order DecodeBmp meets them.
HeaderVerdict InspectBmp(std::string_view bytes) {
  const auto layout = ReadLayout(bytes);
  if (layout && !Fits(static_cast<std::uint64_t>(layout->width), Rows(*layout))) {
    return SizeVerdict(static_cast<std::uint64_t>(layout->width), Rows(*layout));
  }
  if (!layout || !HasAllRows(bytes, *layout)) {
    return Verdict(HeaderVerdict::Kind::kUnreadable, kInvalidBitmap);
  }
  if (IsPlain24(*layout)) return {};
  QtBitmapReader qt(bytes);
  const QSize size = qt.reader().size();
  if (!size.isValid()) return Verdict(HeaderVerdict::Kind::kUnreadable, kInvalidBitmap);
  return SizeVerdict(static_cast<std::uint64_t>(size.width()),
                     static_cast<std::uint64_t>(size.height()));
}

HeaderVerdict InspectJpeg(std::string_view bytes) {
  JpegDecoder decoder;
  if (!decoder.ReadHeader(reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<unsigned long>(bytes.size()))) {
    return Verdict(HeaderVerdict::Kind::kUnreadable, decoder.Message());
  }
  const jpeg_decompress_struct& info = decoder.info();
  if (const HeaderVerdict size = SizeVerdict(info.image_width, info.image_height);
      size.kind != HeaderVerdict::Kind::kFine) {
    return size;
  }
  if (!RowFormatOf(info)) return Verdict(HeaderVerdict::Kind::kUnreadable, kUnsupportedSpace);
  if (ScanCount(bytes) > kMaxScans) {
    return Verdict(HeaderVerdict::Kind::kTooManyScans, TooManyScansMessage());
  }
  return {};
}

}  // namespace

QImage DecodeJpeg(std::string_view bytes) {
  JpegDecoder decoder;
  jpeg_decompress_struct& info = decoder.info();
  if (!decoder.ReadHeader(reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<unsigned long>(bytes.size()))) {
    decoder.Fail();
  }
  const JDIMENSION width = info.image_width;
  const JDIMENSION height = info.image_height;
  CheckSize(width, height);

  const std::optional<RowFormat> format = RowFormatOf(info);
  if (!format) throw Error(kUnsupportedSpace);
  info.out_color_space = format->space;
  const int components = format->components;
  const auto convert = format->convert;

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) throw Error("Not enough memory for the JPEG image");
  std::vector<JSAMPLE> row(std::size_t{width} * static_cast<std::size_t>(components));
  if (!decoder.ReadRows(image.bits(), static_cast<std::size_t>(image.bytesPerLine()), row.data(),
                        width, components, convert)) {
    decoder.Fail();
  }
  return image;
}

QImage DecodeBmp(std::string_view bytes) {
  const auto layout = ReadLayout(bytes);
  if (layout) CheckSize(static_cast<std::uint64_t>(layout->width), Rows(*layout));
  QImage image;
  if (layout && HasAllRows(bytes, *layout)) {
    image = IsPlain24(*layout) ? DecodePlain24(bytes, *layout) : DecodeWithQt(bytes);
  }
  if (image.isNull()) throw Error(kInvalidBitmap);
  // Windows draws a bitmap opaque: an alpha mask of a newer header must not hide its pixels. The
  // other forms (palettes, 16 bits) are converted once here rather than at every paint.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  return image;
}

Decoder DecoderFor(const std::filesystem::path& name) {
  // From the last dot of the name, as Windows finds an extension: ".bmp" alone is a bitmap too.
  const std::string shown = paths::Display(name.filename());
  const std::size_t dot = shown.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : shown.substr(dot);
  const std::string lowered = cp1251::Lowered(extension);
  if (lowered == ".jpg" || lowered == ".jpeg") return DecodeJpeg;
  if (lowered == ".bmp") return DecodeBmp;
  throw Error("Unknown picture file extension (" + extension + ")");
}

namespace {

// The game shows the same portrait for module after module. The last picture decoded is kept with
// the bytes it came from, and the same bytes again give it back without decoding: comparing them
// costs a little of what decoding does, and a file changed on disk is decoded anew.
class LastPicture {
 public:
  std::optional<QImage> Find(Decoder decoder, std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    if (decoder != decoder_ || bytes != bytes_) return std::nullopt;
    return image_;
  }
  void Keep(Decoder decoder, std::string bytes, const QImage& image) {
    const std::lock_guard lock(mutex_);
    decoder_ = decoder;
    bytes_ = std::move(bytes);
    image_ = image;
  }

 private:
  std::mutex mutex_;  // the loader is free to be called from any thread
  Decoder decoder_ = nullptr;
  std::string bytes_;
  QImage image_;
};

}  // namespace

QImage LoadPicture(const std::filesystem::path& file) {
  const Decoder decode = DecoderFor(file);
  std::string bytes = files::ReadAll(file);
  static LastPicture last;
  if (std::optional<QImage> image = last.Find(decode, bytes)) return *image;
  QImage image = decode(bytes);
  last.Keep(decode, std::move(bytes), image);
  return image;
}

HeaderVerdict InspectHeader(Decoder decoder, std::string_view bytes) {
  return decoder == DecodeJpeg ? InspectJpeg(bytes) : InspectBmp(bytes);
}

HeaderVerdict InspectPictureFile(const std::filesystem::path& file) {
  try {
    return InspectHeader(DecoderFor(file), files::ReadAll(file));
  } catch (const Error& error) {
    return Verdict(HeaderVerdict::Kind::kUnreadable, error.what());
  }
}

Picture LoadPictureFile(const std::filesystem::path& file) {
  return {LoadPicture(file), file, {}};
}

namespace {

QString StoredPicturePath(const QString& name) {
  return QStringLiteral(":/pictures/") + name;
}

[[noreturn]] void RaiseMissingStoredPicture(const QString& name) {
  throw Error("Stored picture \"" + cp1251::FromUnicode(name) + "\" is missing");
}

Decoder StoredPictureDecoder(const QString& name) {
  return DecoderFor(std::filesystem::path(QFile::encodeName(name).toStdString()));
}

}  // namespace

void CheckStoredPicture(const QString& name) {
  StoredPictureDecoder(name);
  if (!QFile::exists(StoredPicturePath(name))) RaiseMissingStoredPicture(name);
}

QImage StoredPictureImage(const QString& name) {
  // Forms share their stored pictures (every slot shows the same tile); decode each once.
  static QHash<QString, QImage> decoded;
  if (const auto found = decoded.constFind(name); found != decoded.constEnd()) return *found;
  const Decoder decode = StoredPictureDecoder(name);
  QFile resource(StoredPicturePath(name));
  if (!resource.open(QIODevice::ReadOnly)) RaiseMissingStoredPicture(name);
  const QByteArray bytes = resource.readAll();
  const QImage image =
      decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  decoded.insert(name, image);
  return image;
}

}  // namespace pictures
