#include "editor/untFind.h"

#include "platform/Cp1251.h"
#include "widgets/FontHeights.h"

TfrmFind::TfrmFind(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setObjectName(QStringLiteral("frmFind"));
  ApplyFontHeights(this);
  connect(FindAll, &QPushButton::clicked, this, &TfrmFind::FindAllClicked);
  connect(ReplaceAll, &QPushButton::clicked, this, &TfrmFind::ReplaceAllClicked);
}

// Replace with nothing to find yet starts at the text to find: an author who opens Заменить and
// types the word wrote it into the replacement.
void TfrmFind::ShowFor(bool replace) {
  show();
  raise();
  activateWindow();
  QLineEdit* field = replace && !Edit1->text().isEmpty() ? Edit2 : Edit1;
  field->setFocus();
  field->selectAll();
}

std::string TfrmFind::Pattern() const {
  return cp1251::FromUnicode(Edit1->text());
}

std::string TfrmFind::Replacement() const {
  return cp1251::FromUnicode(Edit2->text());
}

text_search::Options TfrmFind::Options() const {
  // These fill Options by position, so their order must follow its members.
  return {CaseSensitive->isChecked(), WholeWord->isChecked()};
}
