// The JPEG loader over any bytes: a picture or libjpeg's error, nothing else.
#include <QImage>
#include <cstdint>

#include "graphics/Pictures.h"
#include "platform/Error.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const QImage image = pictures::DecodeJpeg(fuzz::Bytes(data, size));
    fuzz::Check(image.isNull() || (image.width() > 0 && image.height() > 0),
                "a picture without pixels");
    if (!image.isNull()) (void)image.pixel(image.width() - 1, image.height() - 1);
  } catch (const Error&) {
  }
  return 0;
}
