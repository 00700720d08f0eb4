#include "shell/GameStage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "shell/untCMain.h"
#include "widgets/AccessibleFactory.h"

namespace {

// The page may be drawn inside a scene, where screen readers would not find it: to them the
// window holds the page (whose own interface names the window its parent).
class AccessibleStage : public QAccessibleWidget {
 public:
  AccessibleStage(GameStage* stage, QWidget* page)
      : QAccessibleWidget(stage, QAccessible::Window), page_(page) {}
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(page_) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == page_ ? 0 : -1;
  }

 private:
  QWidget* page_;
};

QAccessibleInterface* StageInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("GameStage")) {
    auto* stage = static_cast<GameStage*>(object);
    return new AccessibleStage(stage, stage->Page());
  }
  return nullptr;
}

// On the desktop the window system keeps the pointer for the widget pressed until the button is
// let go, whether or not that widget took the press; the page's labels act on the release and let
// the press pass. The scene gives the release only to the item that took the press, so the page
// takes every press it is given, and its widgets then get their releases as in a window of their
// own.
class PageProxy : public QGraphicsProxyWidget {
 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsProxyWidget::mousePressEvent(event);
    event->accept();
  }
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsProxyWidget::mouseDoubleClickEvent(event);
    event->accept();
  }
  // Tab is one of the game's keys, which opens the backpack; it does not move the focus first.
  bool focusNextPrevChild(bool /*next*/) override { return false; }
};

}  // namespace

// The page drawn at a scale: the scene that holds it and the view that fills the window.
class GameStage::Scaled : public QGraphicsView {
 public:
  Scaled(GameStage& stage, QWidget& page) : QGraphicsView(&stage), page_(page) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setBackgroundBrush(page.palette().color(QPalette::Window));
    setAlignment(Qt::AlignCenter);
    setScene(&scene_);
    // Only a window is taken into a scene; the page's focus is kept across.
    const QPointer<QWidget> focused = page.focusWidget();
    page.setParent(nullptr);
    proxy_ = new PageProxy;
    proxy_->setWidget(&page);
    scene_.addItem(proxy_);
    proxy_->setWindowFlags(Qt::Widget);
    // The page's place on the desktop means nothing in the scene.
    proxy_->setPos(0, 0);
    scene_.setSceneRect(QRectF(QPointF(0, 0), page.size()));
    setGeometry(stage.rect());
    show();
    setFocus();
    proxy_->setFocus();
    if (focused) focused->setFocus();
  }
  // The page belongs to the program's windows, not to the scene: it is let go before the scene
  // ends.
  ~Scaled() override { proxy_->setWidget(nullptr); }
  Scaled(const Scaled&) = delete;
  Scaled& operator=(const Scaled&) = delete;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QGraphicsView::resizeEvent(event);
    const QSize view = viewport()->size();
    const qreal scale = std::min(static_cast<qreal>(view.width()) / page_.width(),
                                 static_cast<qreal>(view.height()) / page_.height());
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(proxy_);
  }

 private:
  QWidget& page_;
  QGraphicsScene scene_;
  QGraphicsProxyWidget* proxy_ = nullptr;
};

GameStage::GameStage(TfrmCMain& page) : page_(page) {
  InstallAccessibleFactory<StageInterface>();
  setObjectName(QStringLiteral("GameStage"));
  // Unlike the page, the window may be maximised: the page then scales to the screen.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  page.setParent(this);
  // The page's place on the desktop means nothing in the window.
  page.move(0, 0);
  page.show();

  setWindowTitle(page.windowTitle());
  connect(&page, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
  connect(&page, &TfrmCMain::ZoomChanged, this, &GameStage::ShowZoom);
  connect(&page, &TfrmCMain::FullScreenChanged, this, &GameStage::ShowFullScreen);
  connect(&page, &TfrmCMain::WindowClosed, this, [this] {
    if (!closing_) close();
  });

  ShowZoom();
  FitPage();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

// The page belongs to the program's windows, not to the window that shows it: it is let go first.
GameStage::~GameStage() {
  scaled_.reset();
  if (page_.parentWidget() == this) page_.setParent(nullptr);
}

QWidget* GameStage::Page() const {
  return &page_;
}

qreal GameStage::PageScale() const {
  return scaled_ ? scaled_->transform().m11() : 1.0;
}

int GameStage::LargestZoom() const {
  const QScreen* shown = screen();
  const QRect room = shown != nullptr ? shown->availableGeometry() : QRect();
  if (room.isEmpty()) return TfrmCMain::kMaxZoom;
  const QSize frame = frameGeometry().size() - geometry().size();
  const qreal fits = std::min(static_cast<qreal>(room.width() - frame.width()) / page_.width(),
                              static_cast<qreal>(room.height() - frame.height()) / page_.height());
  return static_cast<int>(std::floor(fits * 100));
}

void GameStage::ShowZoom() {
  if (isFullScreen() || isMaximized()) return;
  page_.SetZoomLimit(LargestZoom());
  // A window larger than the screen would put the answers out of reach: the page then takes the
  // largest scale the screen holds, and the window stays on it.
  const QScreen* shown = screen();
  const QRect room = shown != nullptr ? shown->availableGeometry() : QRect();
  const QSize frame = frameGeometry().size() - geometry().size();
  fittedFrame_ = frame;
  qreal scale = page_.Zoom() / 100.0;
  if (!room.isEmpty()) {
    scale = std::min({scale, static_cast<qreal>(room.width() - frame.width()) / page_.width(),
                      static_cast<qreal>(room.height() - frame.height()) / page_.height()});
  }
  const QSize size(static_cast<int>(std::ceil(page_.width() * scale)),
                   static_cast<int>(std::ceil(page_.height() * scale)));
  resize(size);
  if (room.isEmpty()) return;
  const QSize framed = size + frame;
  const QPoint border = geometry().topLeft() - frameGeometry().topLeft();
  const QPoint corner =
      placeBeforeFullScreen_ ? *placeBeforeFullScreen_ - border : frameGeometry().topLeft();
  placeBeforeFullScreen_.reset();
  move(
      std::clamp(corner.x(), room.left(), std::max(room.left(), room.right() + 1 - framed.width())),
      std::clamp(corner.y(), room.top(),
                 std::max(room.top(), room.bottom() + 1 - framed.height())));
}

void GameStage::ShowFullScreen(bool on) {
  if (on == isFullScreen()) return;
  if (on) {
    placeBeforeFullScreen_ = geometry().topLeft();
    showFullScreen();
  } else {
    showNormal();
    ShowZoom();
  }
}

void GameStage::FitPage() {
  if (scaled_) {
    scaled_->setGeometry(rect());
  } else if (size() != page_.size()) {
    scaled_ = std::make_unique<Scaled>(*this, page_);
  }
}

void GameStage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window's frame is known once it is shown: the largest zoom follows it.
  if (!isFullScreen() && !isMaximized()) page_.SetZoomLimit(LargestZoom());
  FitPage();
}

// A window zoomed before it was shown was fitted to the screen without its frame, which then
// stood past the screen's edge: once the frame is known the window is fitted again.
void GameStage::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isFullScreen() || isMaximized()) return;
  if (frameGeometry().size() - geometry().size() != fittedFrame_) ShowZoom();
}

// The close box closes the page, which keeps a game in progress; the page's own close (the
// driver's, or the program's) closes the window.
void GameStage::closeEvent(QCloseEvent* event) {
  closing_ = true;
  const bool closed = page_.close();
  closing_ = false;
  // The player would rather stay than lose a game that could not be saved.
  if (!closed) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void GameStage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) page_.SetFullScreen(isFullScreen());
}

// Only the page acts on keys. One that the page let pass, given to it here, comes back up here
// from it, and goes no further.
void GameStage::PassKey(QKeyEvent* event) {
  if (passingKey_) {
    event->ignore();
    return;
  }
  passingKey_ = true;
  QCoreApplication::sendEvent(&page_, event);
  passingKey_ = false;
}

void GameStage::keyPressEvent(QKeyEvent* event) {
  PassKey(event);
}

void GameStage::keyReleaseEvent(QKeyEvent* event) {
  PassKey(event);
}

bool GameStage::focusNextPrevChild(bool /*next*/) {
  return false;
}
