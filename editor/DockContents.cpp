/*
 * Puts off building a dock's contents until the dock is first shown, through an event filter that
 * runs the given function once. The filter is a child of the dock, so a dock that is never shown
 * still frees it.
 */
#include "editor/DockContents.h"

#include <QDockWidget>
#include <QEvent>
#include <utility>

#include "platform/ErrorBoundary.h"

namespace {

// Removes itself with its first call.
class FirstShow : public QObject {
 public:
  FirstShow(QDockWidget& dock, std::function<void()> make)
      : QObject(&dock), make_(std::move(make)) {
    dock.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::ShowToParent) {
      // Removed before Make runs, so that a show event raised by Make itself cannot start it
      // again.
      watched->removeEventFilter(this);
      const std::function<void()> make = std::move(make_);
      deleteLater();
      Guarded(make);
    }
    return false;
  }

 private:
  std::function<void()> make_;
};

}  // namespace

void MakeContentsOnFirstShow(QDockWidget& dock, std::function<void()> make) {
  new FirstShow(dock, std::move(make));
}

void SetContents(QDockWidget& dock, QWidget& contents) {
  dock.setWidget(&contents);
  if (dock.isVisible()) contents.show();
}
