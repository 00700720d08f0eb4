#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>

// Reports on standard output when Watched has been painted for the first time, and ends the
// program as soon as the paint is over.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QObject* watched) : QObject(watched) { watched->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Posted, so that it runs once the paint that is under way has finished.
      QTimer::singleShot(0, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

inline void ReportFirstPaint(QObject* watched) {
  new FirstPaint(watched);
}
