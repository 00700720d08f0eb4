#pragma once

class QWidget;

// Where a dialog opens, each time it is shown: its client area centred on that of the window it
// belongs to, and on that window's screen. Qt's own centring counts the dialog's frame only once
// the window system has framed it, so a dialog opened a title bar's height higher the first time
// than every time after.
void CentreOnParent(QWidget& dialog);
