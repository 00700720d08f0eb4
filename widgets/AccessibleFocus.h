#pragma once

class QWidget;

// Gives Widget the focus so that a screen reader reads it even when the focus is there already. A
// screen reader reads a control as the focus reaches it and says nothing more while the focus
// stays: the control that keeps the focus is made a new object to it, whose focus it reads.
void FocusToBeRead(QWidget* widget);
