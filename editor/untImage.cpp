#include "editor/untImage.h"

#include "graphics/Pictures.h"
#include "widgets/FontHeights.h"

TfrmImage::TfrmImage(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setObjectName(QStringLiteral("frmImage"));
  ApplyFontHeights(this);
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TfrmImage::ShowPicture(const std::filesystem::path& file) {
  const pictures::Picture picture = pictures::LoadPictureFile(file);
  Image1->Assign(picture);
  // The layout keeps the window around the picture only when the picture's size is fixed.
  Image1->setFixedSize(picture.image.size());
  adjustSize();
  show();
  raise();
}
