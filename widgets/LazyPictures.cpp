#include "widgets/LazyPictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The icon Make gives, made when it is first drawn or measured; its copies share it.
class LaterIconEngine : public QIconEngine {
 public:
  explicit LaterIconEngine(std::function<QIcon()> make)
      : shared_(std::make_shared<Shared>(Shared{std::move(make), {}, false})) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // Asked before anything is drawn; reading the picture to answer would defeat the purpose.
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new LaterIconEngine(*this); }

 private:
  struct Shared {
    std::function<QIcon()> make;
    QIcon icon;
    bool made;
  };

  const QIcon& Icon() {
    if (!shared_->made) {
      shared_->icon = shared_->make();
      shared_->made = true;
    }
    return shared_->icon;
  }

  std::shared_ptr<Shared> shared_;
};

}  // namespace

QIcon PngIcon(const QString& file) {
  return QIcon(new LaterIconEngine([file] {
    QImageReader reader(file, "png");
    // Else every image plugin is loaded and asked first.
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
  }));
}

LazyExtensionPictures::LazyExtensionPictures(const QString& style) : QProxyStyle(style) {}

QIcon LazyExtensionPictures::standardIcon(StandardPixmap which, const QStyleOption* option,
                                          const QWidget* widget) const {
  if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton) {
    return QProxyStyle::standardIcon(which, option, widget);
  }
  // The option and the widget may be gone by the first paint; the direction is all they tell.
  QStyleOption direction;
  direction.direction = option != nullptr   ? option->direction
                        : widget != nullptr ? widget->layoutDirection()
                                            : QGuiApplication::layoutDirection();
  return QIcon(new LaterIconEngine(
      [this, which, direction] { return baseStyle()->standardIcon(which, &direction, nullptr); }));
}
