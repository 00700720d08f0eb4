#include "widgets/DialogPlace.h"

#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QMargins FrameOf(const QWidget& window) {
  const QRect client = window.geometry();
  const QRect frame = window.frameGeometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

int Clamped(int start, int length, int first, int last) {
  return std::clamp(start, first, std::max(first, last + 1 - length));
}

}  // namespace

void CentreOnParent(QWidget& dialog) {
  const QWidget* parent = dialog.parentWidget();
  if (parent == nullptr) return;
  const QWidget& window = *parent->window();
  // A dialog laid out to a fixed size has it from its layout, which the first show would apply.
  if (QLayout* layout = dialog.layout()) layout->activate();
  QRect place(QPoint(), dialog.size());
  place.moveCenter(window.geometry().center());
  if (const QScreen* screen = window.screen()) {
    // The dialog's frame is not known before it is first shown: it is taken to be the window's.
    const QRect room = screen->availableGeometry().marginsRemoved(FrameOf(window));
    place.moveTo(Clamped(place.left(), place.width(), room.left(), room.right()),
                 Clamped(place.top(), place.height(), room.top(), room.bottom()));
  }
  dialog.setGeometry(place);
}
