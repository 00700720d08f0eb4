#pragma once

#include <QDialog>
#include <array>

#include "engine/ModuleFile.h"

#include "ui_untModProperties.h"

class GameFolder;
class ModuleDocument;
class QLineEdit;
class QSpinBox;
class TfrmImage;
class TfrmWide;

// A module's properties, the keys of its file's Main section: its name, version, author, download
// place and category and, for a unit or a class, the creature's attributes, description and
// picture, with a preview of the characteristics the attributes give. The editor window fills it
// on every Open from its document; "Готово" writes it back into the module file through the
// document, "Отмена" forgets the changes. The number fields take digits only, brought within
// their spin buttons' bounds when left; "Готово" writes nothing while one holds no such number.
class TfrmModProperties : public QDialog, public Ui::TfrmModProperties {
  Q_OBJECT

 public:
  // Its object name, by which scripts of the driver find it before it is made.
  static constexpr const char* kFormName = "frmModProperties";

  // The document must outlive the dialog.
  TfrmModProperties(ModuleDocument& document, const GameFolder& folder, QWidget* parent = nullptr);
  ~TfrmModProperties() override;

  // Ties the seven spin buttons to their number fields again, each writing its position into its
  // field, as the editor does before every load.
  void AssociateSpinButtons();

  // The fields from the document's Main section, emptied first; with no module open they stay
  // empty and the previews keep what they showed.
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
  // A number field with its spin button and the label that names it.
  struct NumberField {
    QLineEdit* field;
    QSpinBox* spin;
    QLabel* label;
  };
  std::array<NumberField, 7> NumberFields() const;

  void Associate(QSpinBox* spin, QLineEdit* field);
  void KeepWithinBounds(const NumberField& number);
  // Says which number field holds no number; true when all do.
  bool NumbersAreValid();
  module_file::Properties FieldProperties() const;
  void EditDescription(QLineEdit* field);

  ModuleDocument& document_;
  const GameFolder& folder_;
  TfrmImage* frmImage = nullptr;
  TfrmWide* frmWide = nullptr;
};

// The program's module properties dialog, made by the editor window when it first needs it.
extern TfrmModProperties* frmModProperties;
