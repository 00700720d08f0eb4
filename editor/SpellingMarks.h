#pragma once

#include <QPoint>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

// Spelling where the author types: the words the dictionary does not know underlined in red as
// the text changes, and on the right click their suggestions and «Добавить в словарь» above the
// field's own entries. The dictionary is read when a text first has a word to check, never before;
// when it cannot be read the editor says so once, and the fields stay as they are.
namespace spelling_marks {

void Follow(QPlainTextEdit* edit);
void Follow(QLineEdit* edit);

// The pop-up menu of the field at Position (in the field's own, or its viewport's, coordinates),
// for the caller to show; the caller owns it.
QMenu* MenuAt(QPlainTextEdit* edit, QPoint position);
QMenu* MenuAt(QLineEdit* edit, QPoint position);

}  // namespace spelling_marks
