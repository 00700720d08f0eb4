#pragma once

#include <QApplication>
#include <QWidget>

#include "editor/untHelp.h"

// The editor's help window when it is on screen; null when it is not.
inline TfrmHelp* ShownHelp() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* help = qobject_cast<TfrmHelp*>(window);
    if (help != nullptr && help->isVisible()) return help;
  }
  return nullptr;
}

// Closes the help window, so that the next test sees whether it opens again.
inline void CloseHelp() {
  if (TfrmHelp* help = ShownHelp()) help->close();
}
