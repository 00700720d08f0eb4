#include "editor/untImage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <algorithm>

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
  // The layout keeps the window around the picture only when the picture's size is fixed. A
  // picture narrower than the title, a portrait among them, is centred in a window that shows the
  // title whole: the window system cut it to «И…».
  Image1->setFixedSize(std::max(picture.image.width(), TitleWidth()), picture.image.height());
  adjustSize();
  PlaceBesideOwner();
  show();
  raise();
}

// The width a title bar needs for the title, in the desktop's font in bold as title bars draw it
// (not in the editor's own), and for the window's icon, up to three buttons and the room around
// them, about seven times the bar's height in all (Openbox's cut the title short of that). The bar
// is as high as its owner's, which is on screen; the style's height serves before.
int TfrmImage::TitleWidth() const {
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QWidget* owner = parentWidget() == nullptr ? nullptr : parentWidget()->window();
  const int ownersBar =
      owner == nullptr ? 0 : owner->geometry().top() - owner->frameGeometry().top();
  const int bar =
      ownersBar > 0 ? ownersBar : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  constexpr int kBoxes = 7;
  return QFontMetrics(bold).horizontalAdvance(windowTitle()) + kBoxes * bar;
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
