/*
 * Filters the events of a window and its child widgets, answering a tool tip request with one
 * shared label above the pointer when the widget has tip text. Leaving, pressing, typing, hiding
 * or deactivation takes the label down, as does a timer started at each showing.
 */
#include "editor/TipsAbove.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace {

// As long as the toolkit's own tips stay, and as far from the pointer.
constexpr int kShownMs = 10000;
constexpr int kGap = 4;

}  // namespace

TipsAbove::TipsAbove(QWidget* window) : QObject(window), tip_(new QLabel(window, Qt::ToolTip)) {
  tip_->setObjectName(QStringLiteral("TipAbove"));
  tip_->setPalette(QToolTip::palette());
  tip_->setFont(QToolTip::font());
  tip_->setFrameShape(QFrame::Box);
  tip_->setMargin(2);
  tip_->setAutoFillBackground(true);
  hide_.setSingleShot(true);
  hide_.setInterval(kShownMs);
  connect(&hide_, &QTimer::timeout, tip_, &QWidget::hide);
  window->installEventFilter(this);
  for (QWidget* control : window->findChildren<QWidget*>()) control->installEventFilter(this);
}

// A control without a tip of its own lets the event on to its parent, which may have one.
bool TipsAbove::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      const auto* control = qobject_cast<QWidget*>(watched);
      if (control == nullptr || control->toolTip().isEmpty()) return false;
      ShowTip(static_cast<QHelpEvent*>(event)->globalPos(), control->toolTip());
      return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
      // The label is the window's child, so the constructor's loop filters it too; its own events,
      // such as the Hide that hiding it sends, are passed over.
      if (watched != tip_) tip_->hide();
      return false;
    default:
      return false;
  }
}

void TipsAbove::ShowTip(const QPoint& pointer, const QString& text) {
  tip_->setText(text);
  // Sized before it is placed, as its height sets the top edge.
  tip_->adjustSize();
  QPoint place(pointer.x(), pointer.y() - kGap - tip_->height());
  if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
    const QRect room = screen->availableGeometry();
    // The inner max keeps clamp's bounds in order when the tip is wider than the screen. On a
    // screen from 0 to 1919, a tip 200 wide at pointer 1900 goes to 1719.
    place.setX(
        std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - tip_->width())));
    place.setY(std::max(place.y(), room.top()));
  }
  tip_->move(place);
  tip_->show();
  tip_->raise();
  hide_.start();
}
