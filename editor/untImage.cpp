#include "editor/untImage.h"

#include <QScreen>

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
  PlaceBesideOwner();
  show();
  raise();
}

// The preview stays on top: placed by the window manager, over the middle of the properties, it
// hid the name and the author the author had just typed.
void TfrmImage::PlaceBesideOwner() {
  const QWidget* owner = parentWidget() == nullptr ? nullptr : parentWidget()->window();
  if (owner == nullptr || owner->screen() == nullptr) return;
  constexpr int kGap = 8;
  const QRect beside = owner->frameGeometry();
  const QRect room = owner->screen()->availableGeometry();
  const int width = frameGeometry().width();
  if (beside.right() + kGap + width <= room.right()) {
    move(beside.right() + kGap, beside.top());
  } else if (beside.left() - kGap - width >= room.left()) {
    move(beside.left() - kGap - width, beside.top());
  }
}
