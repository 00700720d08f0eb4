#include "widgets/StrayKeyReleases.h"

#include <QKeyEvent>

namespace {

// The key's place where the platform reports one, else the key Qt names.
int KeyOf(const QKeyEvent& event) {
  const auto place = static_cast<int>(event.nativeScanCode());
  return place != 0 ? place : -event.key();
}

}  // namespace

// Only the window's own copy of a platform event is looked at: a key sent to a widget (by the
// driver or a test) has no place it went down in and is let through.
bool StrayKeyReleases::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if (!press && event->type() != QEvent::KeyRelease) return false;
  auto* window = qobject_cast<QWindow*>(watched);
  if (window == nullptr) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  // A key held down repeats in whatever window has the focus now; it went down where it first did.
  if (press) {
    if (!key.isAutoRepeat()) pressedIn_[KeyOf(key)] = window;
    return false;
  }
  const auto pressed = pressedIn_.find(KeyOf(key));
  if (pressed == pressedIn_.end()) return false;
  const bool stray = pressed->second != window;
  if (!key.isAutoRepeat()) pressedIn_.erase(pressed);
  return stray;
}
