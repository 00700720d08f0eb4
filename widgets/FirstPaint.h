#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

// Then is run once, after Widget's first paint has finished: what the first frame does not need
// waits for it, so that the window is on screen first. In this header alone, so that the start-up
// bench's floor program, which links Qt and nothing of ours, watches its paint the same way.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* widget, std::function<void()> then)
      : QObject(widget), then_(std::move(then)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && then_) {
      watched->removeEventFilter(this);
      // Posted, so that it runs once the paint under way has finished.
      QTimer::singleShot(0, parent(), std::exchange(then_, {}));
      deleteLater();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> then_;
};

inline void AfterFirstPaint(QWidget* widget, std::function<void()> then) {
  new FirstPaint(widget, std::move(then));
}
