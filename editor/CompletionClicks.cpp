#include "editor/CompletionClicks.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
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

}  // namespace

void PassClicksBesideCompletions(QCompleter& completer) {
  // Installed after the completer's own filter, so that it sees the press first.
  QAbstractItemView* list = completer.popup();
  list->installEventFilter(new ClicksBesideList(list, completer));
}
