// Draws the pictures that the forms and the demo folder carry, so that none comes from
// elsewhere: skaz-art REPOSITORY writes them into forms/pictures and demo/ of the repository.
#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>

namespace {

const QRgb kDarkBrown = qRgb(66, 49, 24);
const QRgb kDarkBrownLight = qRgb(74, 49, 24);
const QRgb kGold = qRgb(165, 140, 66);
const QRgb kGoldLight = qRgb(173, 140, 66);

// A small fixed pattern of lighter pixels, so that the gilding is not flat; the same every run.
bool Speckled(int position, int line) {
  return (position * 7 + line * 3) % 11 == 0;
}

QRgb BorderPixel(int line, int position) {
  const bool speckle = Speckled(position, line);
  if (line == 1) return speckle ? kGoldLight : kGold;
  if (line == 2 && speckle) return kDarkBrownLight;
  return kDarkBrown;
}

// Three lines across the strip: dark brown, gold, dark brown.
QImage BorderStrip(int length, bool vertical) {
  QImage strip(vertical ? 3 : length, vertical ? length : 3, QImage::Format_RGB888);
  for (int position = 0; position < length; ++position) {
    for (int line = 0; line < 3; ++line) {
      strip.setPixel(vertical ? line : position, vertical ? position : line,
                     BorderPixel(line, position));
    }
  }
  return strip;
}

bool Save(const QImage& picture, const std::filesystem::path& file, const char* format) {
  std::filesystem::create_directories(file.parent_path());
  if (picture.save(QString::fromStdString(file.string()), format)) return true;
  std::fprintf(stderr, "skaz-art: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skaz-art REPOSITORY\n");
    return 2;
  }
  QCoreApplication application(argc, argv);
  const std::filesystem::path root = argv[1];
  const std::filesystem::path forms = root / "forms" / "pictures";
  bool ok = Save(BorderStrip(699, true), forms / "border_vertical.bmp", "BMP");
  ok = Save(BorderStrip(1000, false), forms / "border_horizontal.bmp", "BMP") && ok;
  return ok ? 0 : 1;
}
