#pragma once

class QCompleter;

// A click beside an open list of completions closes the list and still reaches the control it was
// aimed at, as a click beside a menu does: the toolkit's completer takes it only to close the
// list, so that "Готово" clicked while the list was open did nothing.
void PassClicksBesideCompletions(QCompleter& completer);
