#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Picture files, known by their extension as the toolkit knows them: "jpg" and "jpeg" decoded with
// libjpeg, "bmp" as Windows bitmaps of 1, 4, 8, 24 and 32 bits. Every failure is an Error with the
// decoder's message; a damaged file never ends the process. A picture over 4096 pixels on a side
// or over 16 000 000 pixels is refused from its header, before a pixel is decoded, with
// "Picture is too large (W x H)"; a JPEG of more than 100 scans with
// "JPEG image has more than 100 scans".
namespace pictures {

// A header of a few bytes may claim up to 65535 x 65535 pixels, gigabytes to allocate and seconds
// to decode; the game's pictures are a few hundred pixels on a side. Larger claims are refused
// from the header, before anything is allocated or decoded.
inline constexpr std::uint64_t kMaxSide = 4096;
inline constexpr std::uint64_t kMaxPixels = 16'000'000;
// Each scan of a progressive file makes libjpeg pass over the whole image again; a few hundred
// tiny scans in a small file keep us busy for seconds. Encoders write about ten.
inline constexpr int kMaxScans = 100;

QImage DecodeJpeg(std::string_view bytes);
// Raises "Bitmap image is not valid" for anything that is not a readable bitmap.
QImage DecodeBmp(std::string_view bytes);

using Decoder = QImage (*)(std::string_view bytes);
// The decoder of a file name's extension (letter case ignored); raises
// "Unknown picture file extension (.xyz)" for any other, as LoadPicture does.
Decoder DecoderFor(const std::filesystem::path& name);

// The picture of a file by its extension (letter case ignored). Raises
// "Unknown picture file extension (.xyz)" before opening a file of any other extension, and the
// file-open error of files::ReadAll when the file cannot be read.
QImage LoadPicture(const std::filesystem::path& file);

// What loading a picture would refuse that its header and markers already tell, found without
// decoding a pixel, so that a checker can look at every picture of a campaign: a header that
// cannot be read (or a file that cannot), a size over the limits, a JPEG of too many scans.
// Message is the error that loading would raise.
struct HeaderVerdict {
  enum class Kind { kFine, kUnreadable, kTooLarge, kTooManyScans };
  Kind kind = Kind::kFine;
  std::string message;
  std::uint64_t width = 0;  // the size claimed, for kTooLarge
  std::uint64_t height = 0;
};
HeaderVerdict InspectHeader(Decoder decoder, std::string_view bytes);
// The same for a file: an unknown extension or a file that cannot be read is unreadable.
HeaderVerdict InspectPictureFile(const std::filesystem::path& file);

// A picture with where it came from: a file, or a picture stored with a form (a resource of
// forms/pictures, such as "slot_tile.bmp"), or neither when it is empty. A stored picture is
// decoded only when it is first needed, so Image may still be empty while StoredName is set.
struct Picture {
  QImage image;
  std::filesystem::path file;
  QString storedName;
};

Picture LoadPictureFile(const std::filesystem::path& file);
// The image of a stored picture, decoded once for the whole run. Raises when the program lacks
// it, a fault of the build that is reported rather than ending the process.
QImage StoredPictureImage(const QString& name);
// Raises as StoredPictureImage would for a name that is not a stored picture, without decoding.
void CheckStoredPicture(const QString& name);

}  // namespace pictures
