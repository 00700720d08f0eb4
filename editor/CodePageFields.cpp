/*
 * Checks the fields in the given order and stops at the first with a character Windows-1251 lacks,
 * so one call shows at most one message and leaves later fields unexamined.
 */
#include "editor/CodePageFields.h"

#include <string>

#include "platform/Cp1251.h"
#include "platform/Services.h"

bool RefusesForeignLetters(std::initializer_list<QLineEdit*> fields) {
  for (QLineEdit* field : fields) {
    if (cp1251::Unrepresentable(field->text()).isEmpty()) continue;
    // Titled by the window the field is in.
    services().ShowMessage(
        {std::string("В поле есть знаки, которых нет в Windows-1251, а игра читает модули в этой "
                     "кодировке; замените их."_cp),
         cp1251::FromUnicode(field->window()->windowTitle())});
    field->setFocus();
    return true;
  }
  return false;
}
