#include "widgets/PictureBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include "graphics/Pictures.h"
#include "widgets/AccessibleFactory.h"

namespace {

// To screen readers a picture is a graphic, named by what shows it.
QAccessibleInterface* PictureInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("PictureBox") || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

// A picture made elsewhere than by the decoders may be in a form that the screen converts at every
// paint; it is converted once here instead, into a form that draws the same pixels.
QImage Paintable(const QImage& image) {
  const QImage::Format format = image.format();
  if (image.isNull() || format == QImage::Format_RGB32 ||
      format == QImage::Format_ARGB32_Premultiplied) {
    return image;
  }
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory<PictureInterface>();
}

void PictureBox::LoadFromFile(const std::filesystem::path& file) {
  Assign(pictures::LoadPictureFile(file));
}

void PictureBox::setStoredPicture(const QString& name) {
  if (!name.isEmpty()) pictures::CheckStoredPicture(name);
  Assign({QImage(), {}, name});
}

void PictureBox::Assign(const pictures::Picture& picture) {
  content_ = picture;
  pending_ = content_.image.isNull() && !content_.storedName.isEmpty();
  drawn_ = QImage();
  if (pending_) {
    update();
    return;
  }
  Refresh();
}

const QImage& PictureBox::picture() const {
  Decode();
  return content_.image;
}

void PictureBox::Decode() const {
  if (!pending_) return;
  pending_ = false;
  content_.image = pictures::StoredPictureImage(content_.storedName);
  const_cast<PictureBox*>(this)->Refresh();
}

void PictureBox::ClearPicture() {
  Assign({});
}

void PictureBox::setCenter(bool on) {
  if (center_ == on) return;
  center_ = on;
  update();
}

void PictureBox::setTransparent(bool on) {
  if (transparent_ == on) return;
  transparent_ = on;
  Refresh();
}

void PictureBox::setAutoSize(bool on) {
  if (autoSize_ == on) return;
  autoSize_ = on;
  if (autoSize_ && !content_.image.isNull()) resize(content_.image.size());
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  Decode();
  if (drawn_.isNull()) return;
  // Integer halves, truncated towards zero, as the toolkit centres: a picture larger than the
  // box starts left of and above it.
  const QPoint origin =
      center_ ? QPoint((width() - drawn_.width()) / 2, (height() - drawn_.height()) / 2)
              : QPoint(0, 0);
  QPainter painter(this);
  painter.drawImage(origin, drawn_);
}

void PictureBox::Refresh() {
  if (transparent_ && !content_.image.isNull()) {
    // Premultiplied, the form the screen blends without converting; the picture's pixels are
    // opaque or left out, so premultiplying changes none of them.
    drawn_ = content_.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = reinterpret_cast<const QRgb*>(drawn_.constScanLine(drawn_.height() - 1))[0];
    for (int y = 0; y < drawn_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(drawn_.scanLine(y));
      for (int x = 0; x < drawn_.width(); ++x) {
        if (line[x] == key) line[x] = 0;
      }
    }
  } else {
    drawn_ = Paintable(content_.image);
  }
  // An empty picture leaves the size alone, as the toolkit's image control does.
  if (autoSize_ && !content_.image.isNull()) resize(content_.image.size());
  update();
}
