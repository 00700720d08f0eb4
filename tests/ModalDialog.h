#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs Open, which shows a modal Dialog, and Answer inside that dialog's own loop; a dialog that
// Answer leaves open is cancelled, so that a failing test never hangs.
template <class Dialog>
void Answered(const std::function<void()>& open, const std::function<void(Dialog&)>& answer) {
  bool answered = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    answered = true;
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<Dialog*>(modal);
    if (dialog == nullptr) {
      ADD_FAILURE() << "the modal window is not the dialog expected";
      if (modal != nullptr) modal->close();
      return;
    }
    answer(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  timer.start(0);
  open();
  EXPECT_TRUE(answered) << "no modal dialog was shown";
}
