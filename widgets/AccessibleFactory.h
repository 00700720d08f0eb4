#pragma once

#include <QAccessible>

// Installs Factory for the whole program the first time a control calls it, as the control is
// made, so that no interface of that control is made without it.
template <QAccessible::InterfaceFactory Factory>
void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}
