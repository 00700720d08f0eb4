#include "platform/PictureBox.h"

#include <QFile>
#include <QPainter>
#include <string_view>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Pictures.h"

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::LoadFromFile(const std::filesystem::path& file) {
  SetPicture(pictures::LoadPicture(file), file, QString());
}

void PictureBox::setStoredPicture(const QString& name) {
  if (name.isEmpty()) {
    SetPicture(QImage(), {}, QString());
    return;
  }
  // Stored pictures are built into the program; a missing one is a fault of the build, which
  // the error box reports rather than the process ending.
  const std::filesystem::path resourceName(QFile::encodeName(name).toStdString());
  const pictures::Decoder decode = pictures::DecoderFor(resourceName);
  QFile resource(QStringLiteral(":/pictures/") + name);
  if (!resource.open(QIODevice::ReadOnly)) {
    throw Error("Stored picture \"" + cp1251::FromUnicode(name) + "\" is missing");
  }
  const QByteArray bytes = resource.readAll();
  SetPicture(decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
             {}, name);
}

void PictureBox::AssignPicture(const PictureBox& other) {
  SetPicture(other.picture_, other.sourceFile_, other.storedName_);
}

void PictureBox::ClearPicture() {
  SetPicture(QImage(), {}, QString());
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
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (drawn_.isNull()) return;
  // Integer halves, truncated towards zero, as the toolkit centres: a picture larger than the
  // box starts left of and above it.
  const QPoint origin =
      center_ ? QPoint((width() - drawn_.width()) / 2, (height() - drawn_.height()) / 2)
              : QPoint(0, 0);
  QPainter painter(this);
  painter.drawImage(origin, drawn_);
}

void PictureBox::SetPicture(QImage picture, std::filesystem::path file, QString storedName) {
  picture_ = std::move(picture);
  sourceFile_ = std::move(file);
  storedName_ = std::move(storedName);
  Refresh();
}

void PictureBox::Refresh() {
  if (transparent_ && !picture_.isNull()) {
    drawn_ = picture_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = drawn_.pixel(0, drawn_.height() - 1);
    for (int y = 0; y < drawn_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(drawn_.scanLine(y));
      for (int x = 0; x < drawn_.width(); ++x) {
        if (line[x] == key) line[x] = 0;
      }
    }
  } else {
    drawn_ = picture_;
  }
  // An empty picture leaves the size alone, as the toolkit's image control does.
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
  update();
}
