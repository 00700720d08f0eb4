#pragma once

class QCompleter;
class QLineEdit;

// Completer completes Field as a list the author opens: by typing, or by Down (Alt+Down too, as on
// a drop-down list) for the whole list, never by itself. The list is drawn in the field's font,
// the dialog's, not in the application's larger one. A click beside the open list closes it and
// still reaches the control it was aimed at, as a click beside a menu does: the toolkit's completer
// takes it only to close the list, so that "Готово" clicked while the list was open did nothing.
void OfferCompletions(QLineEdit& field, QCompleter& completer);
