#include "editor/FieldCompletions.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

namespace {

class ClicksBesideList : public QObject {
 public:
  ClicksBesideList(QWidget* list, QCompleter& completer) : QObject(list), completer_(completer) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* list = static_cast<QWidget*>(watched);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (list->rect().contains(press->position().toPoint())) return false;
    list->hide();
    // The list stands over the window of the field it completes, where the click goes on.
    const QWidget* field = completer_.widget();
    QWindow* window = field != nullptr ? field->window()->windowHandle() : nullptr;
    const QPointF global = press->globalPosition();
    if (window == nullptr || !window->geometry().contains(global.toPoint())) return true;
    // Through the queue, as the toolkit gives a press again after closing a menu: the list's own
    // handling of this press ends first.
    const QPointF local = window->mapFromGlobal(global);
    auto* again = new QMouseEvent(QEvent::MouseButtonPress, local, local, global, press->button(),
                                  press->buttons(), press->modifiers());
    again->setTimestamp(press->timestamp());
    QCoreApplication::postEvent(window, again);
    return true;
  }

 private:
  QCompleter& completer_;
};

// The field's own keys ignore Down with a list that only typing opens.
class DownOpensList : public QObject {
 public:
  DownOpensList(QLineEdit& field, QCompleter& completer)
      : QObject(&field), field_(field), completer_(completer) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_Down ||
        (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier) ||
        completer_.popup()->isVisible()) {
      return false;
    }
    completer_.setCompletionPrefix(field_.text());
    completer_.complete();
    return true;
  }

 private:
  QLineEdit& field_;
  QCompleter& completer_;
};

}  // namespace

void OfferCompletions(QLineEdit& field, QCompleter& completer) {
  field.setCompleter(&completer);
  QAbstractItemView* list = completer.popup();
  // A window of its own, which takes the application's font unless given the field's.
  list->setFont(field.font());
  // Installed after the completer's own filter, so that it sees the press first.
  list->installEventFilter(new ClicksBesideList(list, completer));
  field.installEventFilter(new DownOpensList(field, completer));
}
