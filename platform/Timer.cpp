#include "platform/Timer.h"

namespace {
bool manualTimers = false;
}

Timer::Timer(QObject* owner, const char* name, int intervalMs)
    : QObject(owner), interval_(intervalMs) {
  setObjectName(QLatin1String(name));
  // A coarse timer may fire a twentieth of its interval early: a note that restarts the hint
  // timer would then go before a hint's time.
  clock_.setTimerType(Qt::PreciseTimer);
  connect(&clock_, &QTimer::timeout, this, &Timer::Fire);
  if (!manualTimers) clock_.start(intervalMs);
}

void Timer::Fire() {
  if (enabled_) Q_EMIT OnTimer();
}

void Timer::Stop() {
  enabled_ = false;
  clock_.stop();
}

void Timer::SetManual(bool manual) {
  manualTimers = manual;
}

void Timer::Restart() {
  if (enabled_ && clock_.isActive()) clock_.start(interval_);
}
