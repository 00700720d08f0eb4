#pragma once

#include <QDialog>

#include "ui_untModProperties.h"

class QLineEdit;
class QSpinBox;
class TfrmImage;
class TfrmWide;

// A module's properties, the keys of its file's Main section: its name, version, author, download
// place and category and, for a unit or a class, the creature's attributes, description and
// picture, with a preview of the characteristics the attributes give. The editor window fills it
// on every Open; "Готово" writes it back into the module file, "Отмена" forgets the changes.
class TfrmModProperties : public QDialog, public Ui::TfrmModProperties {
  Q_OBJECT

 public:
  explicit TfrmModProperties(QWidget* parent = nullptr);

  // Ties the seven spin buttons to their number fields again, each writing its position into its
  // field, as the editor does before every load.
  void AssociateSpinButtons();

  // The fields from the Main section of ModuleFileName, emptied first; with no module open they
  // stay empty and the previews keep what they showed.
  void LoadProperties();
  // Shows the creature groups that the category in Edit5 asks for and fits the dialog to them.
  void ApplyCategory();
  // Raise "'TEXT' is not a valid integer value" for a field that is not a whole number, before
  // any label is written, so that the preview keeps its previous texts.
  void ShowUnitStats();
  void ShowClassStats();

  void FormShow();
  void FormClose();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void Edit5Change();
  void UpDown1Click();
  void UpDown7Click();

  // The image preview of "...", made the first time it is needed; null before.
  TfrmImage* ImagePreview() const { return frmImage; }
  TfrmWide* TextEditor() const { return frmWide; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Associate(QSpinBox* spin, QLineEdit* field);
  void EditDescription(QLineEdit* field);

  TfrmImage* frmImage = nullptr;
  TfrmWide* frmWide = nullptr;
};

// The program's module properties dialog, made by the editor window when it first needs it.
extern TfrmModProperties* frmModProperties;
