#include "tools/drive/WindowInput.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
// The toolkit's own entry to the window system's queue, which its test library declares.
#include <QTest>
#include <QWindow>

namespace window_input {
namespace {

QGraphicsView* ShowingView(const QGraphicsProxyWidget* proxy) {
  if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty()) {
    return nullptr;
  }
  return proxy->scene()->views().front();
}

// The point in the top-level window where Point of Widget is shown: a widget that a graphics view
// shows is reached through the view's viewport.
std::pair<QWidget*, QPoint> Shown(QWidget* widget, QPoint point) {
  QWidget* window = widget->window();
  const QPoint inWindow = widget->mapTo(window, point);
  const QGraphicsProxyWidget* proxy = window->graphicsProxyWidget();
  QGraphicsView* view = ShowingView(proxy);
  if (view == nullptr) return {window, inWindow};
  const QPointF centre = QPointF(inWindow) + QPointF(0.5, 0.5);
  return Shown(view->viewport(), view->mapFromScene(proxy->mapToScene(centre)));
}

// The widget that the pointer at Point of Window is over, inside the widgets a view shows too.
QWidget* WidgetAt(QWidget* window, QPoint point) {
  QWidget* hit = window->childAt(point);
  if (hit == nullptr) return window;
  auto* view = qobject_cast<QGraphicsView*>(hit->parentWidget());
  if (view == nullptr || view->viewport() != hit) return hit;
  const QPoint inViewport = hit->mapFrom(window, point);
  auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(view->itemAt(inViewport));
  if (proxy == nullptr || proxy->widget() == nullptr) return hit;
  QWidget* shown = proxy->widget();
  const QPointF centre = QPointF(inViewport) + QPointF(0.5, 0.5);
  return WidgetAt(shown, proxy->mapFromScene(view->mapToScene(centre.toPoint())).toPoint());
}

// The window system's clock of the input, in milliseconds: the toolkit tells a double click from
// two clicks by it.
int inputClock = 0;

// Delivered at once, as the window system's queue delivers it, without running the event loop:
// what the event leads to runs, and the script's next command waits for it.
void Send(const Aim& aim, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers modifiers) {
  const QPointF local = aim.point;
  qt_handleMouseEvent(aim.window, local, aim.window->mapToGlobal(local), held, button, type,
                      modifiers, ++inputClock);
}

// A press that closes a pop-up, such as a completer's list, is given again to the window under
// the pointer through the event queue; a person's release comes after it.
void Press(const Aim& aim, Qt::KeyboardModifiers modifiers) {
  Send(aim, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, modifiers);
  QCoreApplication::sendPostedEvents(aim.window, QEvent::MouseButtonPress);
}

}  // namespace

Aim AimAt(QWidget* target, QPoint point) {
  const auto [window, at] = Shown(target, point);
  Aim aim{window->windowHandle(), at, {}};
  if (aim.window == nullptr || !window->isVisible() || !window->rect().contains(at)) {
    aim.refusal = QStringLiteral("hidden");
    return aim;
  }
  // An open pop-up, such as a list of completions, takes the pointer over it.
  const QWidget* popup = QApplication::activePopupWidget();
  if (popup != nullptr && !popup->isAncestorOf(target) && popup != target &&
      popup->geometry().contains(aim.window->mapToGlobal(at))) {
    aim.refusal = QStringLiteral("covered");
    return aim;
  }
  const QWidget* hit = WidgetAt(window, at);
  if (hit != target && !target->isAncestorOf(hit)) aim.refusal = QStringLiteral("covered");
  return aim;
}

void Move(const Aim& aim) {
  Send(aim, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

void Click(const Aim& aim, Qt::KeyboardModifiers modifiers) {
  Move(aim);
  Press(aim, modifiers);
  Send(aim, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, modifiers);
  // The next click is not taken for the second half of a double click.
  inputClock += QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Two clicks within the double-click time, of which the toolkit makes the double click.
void DoubleClick(const Aim& aim) {
  Move(aim);
  for (int half = 0; half < 2; ++half) {
    Press(aim, Qt::NoModifier);
    Send(aim, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  }
  inputClock += QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool Type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
  const QPointer<QWindow> focused = QGuiApplication::focusWindow();
  if (focused == nullptr) return false;
  qt_handleKeyEvent(focused, QEvent::KeyPress, key, modifiers, text);
  // The press may have closed the window: the key then comes up in the one that has the focus now.
  QWindow* released = QGuiApplication::focusWindow();
  if (released != nullptr) qt_handleKeyEvent(released, QEvent::KeyRelease, key, modifiers, text);
  return true;
}

}  // namespace window_input
