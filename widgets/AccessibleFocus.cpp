/*
 * Sets the focus, or, where the window already has it on the widget, drops the known interface and
 * sends the focus event itself.
 */
#include "widgets/AccessibleFocus.h"

#include <QAccessible>
#include <QWidget>

void FocusToBeRead(QWidget* widget) {
  if (widget->window()->focusWidget() != widget) {
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  }
  QAccessibleEvent focused(widget, QAccessible::Focus);
  QAccessible::updateAccessibility(&focused);
}
