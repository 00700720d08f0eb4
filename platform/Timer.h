#pragma once

#include <QObject>
#include <QTimer>

// The toolkit's timer component: an interval and an event, running from its creation. The
// driver switches every timer to manual, so that a script decides when each one fires.
class Timer : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Interval READ interval)
  Q_PROPERTY(bool Enabled READ enabled)

 public:
  Timer(QObject* owner, const char* name, int intervalMs);

  int interval() const { return interval_; }
  bool enabled() const { return enabled_; }

  // One event of the timer, as the driver's "tick" delivers it.
  void Fire();
  // The timer fires no more, by itself or by a tick.
  void Stop();

  // The interval starts again from now: what the event shows stays its full interval.
  void Restart();
  // Milliseconds to the next event by itself; -1 when it fires only by ticks.
  int RemainingTime() const { return clock_.remainingTime(); }

  // Timers created from now on never fire by themselves.
  static void SetManual(bool manual);

 Q_SIGNALS:
  void OnTimer();

 private:
  QTimer clock_;
  int interval_;
  bool enabled_ = true;
};
