/*
 * Fills a dialog with a module's properties, previews the creature numbers they give and writes
 * the fields back on acceptance. LoadProperties copies the document's texts into the fields, picks
 * the visible groups and computes both previews. Later edits, typed or made with a spin button,
 * reach the previews through UpDown1Click for the unit and UpDown7Click for the class, which wait
 * until their fields hold numbers. BitBtn1Click is the way back: it checks numbers, then letters,
 * and hands FieldProperties to the document. Properties are CP1251 and widgets Unicode, with
 * TextOf and SetText converting between them.
 */
#include "editor/untModProperties.h"

#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "editor/CodePageFields.h"
#include "editor/ModuleDocument.h"
#include "editor/untHelp.h"
#include "editor/untImage.h"
#include "editor/untLDEMain.h"
#include "editor/untWide.h"
#include "items/RPGUtils.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "widgets/FontHeights.h"

TfrmModProperties* frmModProperties = nullptr;

namespace {

constexpr std::string_view kUnit = "Юнит"_cp;
constexpr std::string_view kClass = "Класс"_cp;

// Same order as Values and as the label widgets passed to ShowLines, since the three are joined by
// index. Each text ends in its own separator; the tenth has no words, so its line is a space and
// the number.
constexpr std::array<std::string_view, 10> kUnitLabels = {
    "Запас здоровья "_cp, "Восстановление здоровья "_cp,
    "Запас маны "_cp,     "Восстановление маны "_cp,
    "Сила аттаки "_cp,    "Защита "_cp,
    "Инициатива "_cp,     "Скорость "_cp,
    "Скрытность "_cp,     " "};
constexpr std::array<std::string_view, 10> kClassLabels = {
    "Запас здоровья +"_cp, "Восстановление здоровья +"_cp,
    "Запас маны +"_cp,     "Восстановление маны +"_cp,
    "Сила аттаки +"_cp,    "Защита +"_cp,
    "Инициатива +"_cp,     "Скорость +"_cp,
    "Скрытность +"_cp,     " +"};

std::string TextOf(const QLineEdit* edit) {
  return cp1251::FromUnicode(edit->text());
}

std::string TextOf(const QLabel* label) {
  return cp1251::FromUnicode(label->text());
}

std::string TextOf(const QComboBox* combo) {
  return cp1251::FromUnicode(combo->currentText());
}

// QLineEdit::setText emits textChanged but not textEdited, so filling a field moves its spin
// button yet does not run the preview handlers.
void SetText(QLineEdit* edit, std::string_view text) {
  edit->setText(cp1251::ToUnicode(text));
}

void SetText(QComboBox* combo, std::string_view text) {
  combo->setEditText(cp1251::ToUnicode(text));
}

void SetText(QLabel* label, std::string_view text) {
  label->setText(cp1251::ToUnicode(text));
}

// Only an optional sign and decimal digits that fit 32 bits: a module file is written by hand, and
// a blank or a hexadecimal prefix there is more likely a slip than a number.
std::optional<std::int32_t> TryStrictInt(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at == text.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Lets 2147483648 through here, because the sign is applied later and -2147483648 must pass;
    // the positive case is refused below. Testing after each digit also keeps a long text from
    // overflowing the 64-bit magnitude.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Digits only, as the number fields take them; none for another text or one too long to matter.
std::optional<std::int64_t> TryDigits(std::string_view text) {
  // Eighteen digits are at most 999999999999999999, which fits 64 bits, so the loop needs no
  // overflow test. Leading zeros count towards the length.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::int32_t StrictInt(const QLineEdit* field) {
  const std::string text = TextOf(field);
  if (const auto value = TryStrictInt(text)) return *value;
  throw Error("'" + text + "' is not a valid integer value");
}

// Uses the same test as StrictInt, so when it returns true the previews can read those fields
// without throwing.
bool HoldNumbers(std::initializer_list<const QLineEdit*> fields) {
  for (const QLineEdit* field : fields) {
    if (!TryStrictInt(TextOf(field))) return false;
  }
  return true;
}

std::array<std::int32_t, 10> Values(const CreatureStats& stats) {
  return {stats.HealthReserve, stats.HealthRegen, stats.ManaReserve, stats.ManaRegen, stats.Attack,
          stats.Defence,       stats.Initiative,  stats.Speed,       stats.Stealth,   stats.Extra};
}

void ShowLines(const std::array<QLabel*, 10>& lines, const std::array<std::string_view, 10>& labels,
               const CreatureStats& stats) {
  const std::array<std::int32_t, 10> values = Values(stats);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SetText(lines[i], std::string(labels[i]) + std::to_string(values[i]));
  }
}

std::string Sum(std::int64_t a, std::int64_t b, std::int64_t c) {
  return std::to_string(a + b + c);
}

// The module loader finds the portrait under images/npc by the name the module gives, with
// backslashes as on Windows; a picture from elsewhere can only be named by its file name.
std::string NpcPictureName(const GameFolder& game, const std::filesystem::path& chosen) {
  const std::filesystem::path folder = game.PortraitFolderPath();
  // Compares the paths as text, without asking the disk. With the folder at /g/npc,
  // /g/npc/orc/a.jpg ends as orc\a.jpg, while /g/b.jpg gives ../b.jpg and is cut to b.jpg. An
  // empty result means no relative path exists, as between two drives.
  const std::filesystem::path relative =
      chosen.lexically_normal().lexically_relative(folder.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return paths::Display(chosen.filename());
  std::string name = paths::Display(relative);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

}  // namespace

TfrmModProperties::TfrmModProperties(ModuleDocument& document, const GameFolder& folder,
                                     QWidget* parent)
    : QDialog(parent), document_(document), folder_(folder) {
  setupUi(this);
  setObjectName(QLatin1String(kFormName));
  ApplyFontHeights(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  if (frmModProperties == nullptr) frmModProperties = this;
  // Runs from ~QObject, when the members of this class are already gone, so it may compare the
  // address but must not touch a field.
  connect(this, &QObject::destroyed, [this] {
    if (frmModProperties == this) frmModProperties = nullptr;
  });

  // A pick from the list and typing are reported separately. Neither signal comes from
  // setEditText, which is why LoadProperties calls ApplyCategory itself.
  ConnectHandler(Edit5, &QComboBox::activated, this, &TfrmModProperties::Edit5Change);
  ConnectHandler(Edit5->lineEdit(), &QLineEdit::textEdited, this, &TfrmModProperties::Edit5Change);
  for (QLineEdit* field : {Edit7, Edit8, Edit9}) {
    ConnectHandler(field, &QLineEdit::textEdited, this, &TfrmModProperties::UpDown1Click);
  }
  for (QLineEdit* field : {Edit10, Edit11, Edit12, Edit15}) {
    ConnectHandler(field, &QLineEdit::textEdited, this, &TfrmModProperties::UpDown7Click);
  }
  // Name is part of both headings.
  connect(Edit1, &QLineEdit::textEdited, this, [this] {
    Guarded([this] {
      UpDown1Click();
      UpDown7Click();
    });
  });
  ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TfrmModProperties::BitBtn1Click);
  ConnectHandler(BitBtn2, &QPushButton::clicked, this, &TfrmModProperties::BitBtn2Click);
  ConnectHandler(BitBtn5, &QPushButton::clicked, this, &TfrmModProperties::BitBtn5Click);
  ConnectHandler(BitBtn6, &QPushButton::clicked, this, &TfrmModProperties::BitBtn6Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] { Guarded(ShowAuthorGuide); });
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
  for (const NumberField& number : NumberFields()) {
    // The validator lets an empty text and any length through, so the range is left to
    // KeepWithinBounds when editing finishes. The lambda copies number, as the loop variable
    // refers into a temporary array.
    number.field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    connect(number.field, &QLineEdit::editingFinished, this,
            [this, number] { Guarded([&] { KeepWithinBounds(number); }); });
  }
  AssociateSpinButtons();
}

// A field loses the focus, and says its editing finished, while the dialog's widgets go.
TfrmModProperties::~TfrmModProperties() {
  // ~QWidget deletes the child fields before ~QObject drops the connections, so without this a
  // last editingFinished would call KeepWithinBounds on a dialog whose own part is already
  // destroyed.
  for (const NumberField& number : NumberFields()) number.field->disconnect(this);
}

// Spin button numbers do not follow field numbers: Edit7 goes with UpDown2, Edit8 with UpDown1.
// AssociateSpinButtons repeats the same pairs, so a change here belongs there as well.
// NumbersAreValid looks for a bad field in this order.
std::array<TfrmModProperties::NumberField, 7> TfrmModProperties::NumberFields() const {
  return {{{Edit7, UpDown2, Label7},
           {Edit8, UpDown1, Label8},
           {Edit9, UpDown3, Label9},
           {Edit10, UpDown7, Label10},
           {Edit11, UpDown6, Label11},
           {Edit12, UpDown5, Label12},
           {Edit15, UpDown4, Label16}}};
}

// A field left empty stays so, for "Готово" to name it.
void TfrmModProperties::KeepWithinBounds(const NumberField& number) {
  const std::string text = TextOf(number.field);
  if (text.empty()) return;
  const auto value = TryDigits(text);
  // A number of more than 18 digits has no value here and counts as the maximum.
  const std::int64_t within = std::clamp<std::int64_t>(
      value.value_or(number.spin->maximum()), number.spin->minimum(), number.spin->maximum());
  // The text is compared too, so that leading zeros are dropped: 007 is rewritten as 7 even when 7
  // is in bounds.
  if (value && *value == within && text == std::to_string(within)) return;
  number.field->setText(QString::number(within));
  // setText moves the spin button with its signals blocked and emits no textEdited, so nothing
  // else would refresh the previews.
  UpDown1Click();
  UpDown7Click();
}

// A spin button moves from the number its field holds, as long as it holds one in range.
void TfrmModProperties::Associate(QSpinBox* spin, QLineEdit* field) {
  // Drops the links of an earlier call, so repeated calls do not stack handlers; the field's
  // connections to the dialog, made in the constructor, stay.
  spin->disconnect(this);
  field->disconnect(spin);
  field->setText(QString::number(spin->value()));
  const bool unit = field == Edit7 || field == Edit8 || field == Edit9;
  connect(spin, &QSpinBox::valueChanged, this, [this, field, unit](int value) {
    Guarded([&] {
      field->setText(QString::number(value));
      if (unit) {
        UpDown1Click();
      } else {
        UpDown7Click();
      }
    });
  });
  // The way back, from field to spin button. A blank, unreadable or out-of-range text leaves the
  // spin button where it was, whereas setValue would clamp the number.
  connect(field, &QLineEdit::textChanged, spin, [spin](const QString& text) {
    const auto value = TryStrictInt(cp1251::FromUnicode(text));
    if (!value || *value < spin->minimum() || *value > spin->maximum()) return;
    // Without the blocker valueChanged would rewrite the field during typing: with 0 and 5 in
    // range, 05 would turn into 5 under the cursor.
    const QSignalBlocker blocker(spin);
    spin->setValue(*value);
  });
}

void TfrmModProperties::AssociateSpinButtons() {
  Associate(UpDown1, Edit8);
  Associate(UpDown2, Edit7);
  Associate(UpDown3, Edit9);
  Associate(UpDown4, Edit15);
  Associate(UpDown5, Edit12);
  Associate(UpDown6, Edit11);
  Associate(UpDown7, Edit10);
}

void TfrmModProperties::LoadProperties() {
  // Clearing does not reset the spin buttons: an empty text holds no number, so they keep their
  // positions until a number in range arrives.
  for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4}) field->clear();
  Edit5->setEditText({});
  Edit6->setEditText({});
  for (QLineEdit* field : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15}) {
    field->clear();
  }
  if (document_.FileName().empty()) {
    // Nothing to preview: the previews keep what they showed rather than report empty numbers.
    ApplyCategory();
    return;
  }
  const module_file::Properties& properties = document_.Properties();
  SetText(Edit1, properties.Name);
  SetText(Edit2, properties.Version);
  SetText(Edit3, properties.Author);
  SetText(Edit4, properties.Download);
  SetText(Edit5, properties.Category);
  SetText(Edit6, properties.Essence);
  SetText(Edit7, properties.A1);
  SetText(Edit8, properties.A2);
  SetText(Edit9, properties.A3);
  SetText(Edit10, properties.C1);
  SetText(Edit11, properties.C2);
  SetText(Edit12, properties.C3);
  SetText(Edit15, properties.Skill);
  SetText(Edit16, properties.CDescription);
  SetText(Edit17, properties.ADescription);
  SetText(Edit18, properties.Image);
  if (frmLDEMain != nullptr) frmLDEMain->SG->setFocus();
  // With a blank A1, ShowUnitStats throws; by then the fields are filled and the groups chosen,
  // but ShowClassStats is not reached.
  ApplyCategory();
  ShowUnitStats();
  ShowClassStats();
}

void TfrmModProperties::ApplyCategory() {
  const std::string category = TextOf(Edit5);
  const bool unit = category == kUnit;
  const bool creatureClass = category == kClass;
  for (QWidget* control : std::initializer_list<QWidget*>{Label6, Edit6, GroupBox2, GroupBox5}) {
    control->setVisible(unit);
  }
  GroupBox3->setVisible(creatureClass);
  GroupBox4->setVisible(creatureClass);
  // The dialog encloses what is visible and nothing more.
  QRect bounds;
  for (QWidget* control : Client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // isVisible would be false for every control while the dialog is not on screen; isHidden
    // reflects what was set on the control itself, so the size also comes out right before
    // showing.
    if (!control->isHidden()) bounds |= control->geometry();
  }
  // QRect::right is left + width - 1, hence the added 1: a control at x 10 and 100 wide has right
  // 109 and needs a width of 110. Measuring from 0 keeps the left and top margins.
  Client->setFixedSize(bounds.right() + 1, bounds.bottom() + 1);
  adjustSize();
}

void TfrmModProperties::ShowUnitStats() {
  const std::int32_t a3 = StrictInt(Edit9);
  const std::int32_t a2 = StrictInt(Edit8);
  const std::int32_t a1 = StrictInt(Edit7);
  CreatureStats stats;
  CalcCreatureStats(0, a1, a2, a3, stats);
  SetText(Label17, std::string("Юнит: "_cp) + TextOf(Edit1));
  ShowLines(
      {Label18, Label19, Label20, Label21, Label22, Label23, Label24, Label25, Label26, Label27},
      kUnitLabels, stats);
  SetText(Edit13, Sum(StrictInt(Edit7), StrictInt(Edit8), StrictInt(Edit9)));
}

void TfrmModProperties::ShowClassStats() {
  const std::int32_t c3 = StrictInt(Edit12);
  const std::int32_t c2 = StrictInt(Edit11);
  const std::int32_t c1 = StrictInt(Edit10);
  const std::int32_t ability = StrictInt(Edit15);
  CreatureStats stats;
  // The ability goes into the calculation and gives the name shown in Label15, but stays out of
  // the total in Edit14.
  const std::string abilityName = CalcCreatureStats(ability, c1, c2, c3, stats);
  SetText(Label28, std::string("Класс: "_cp) + TextOf(Edit1));
  ShowLines(
      {Label29, Label30, Label31, Label32, Label33, Label34, Label35, Label36, Label37, Label38},
      kClassLabels, stats);
  SetText(Label15, std::string("Способность: "_cp) + abilityName);
  SetText(Edit14, Sum(c1, c2, c3));
}

// The fields hold what the last Open loaded; showing and closing change nothing of it.
void TfrmModProperties::FormShow() {}
void TfrmModProperties::FormClose() {}

void TfrmModProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormShow(); });
}

void TfrmModProperties::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  Guarded([this] { FormClose(); });
}

// The reverse of LoadProperties; a property added to one needs its line in the other. Edit13 and
// Edit14 are absent because they hold sums worked out by the previews.
module_file::Properties TfrmModProperties::FieldProperties() const {
  module_file::Properties properties;
  properties.Name = TextOf(Edit1);
  properties.Version = TextOf(Edit2);
  properties.Author = TextOf(Edit3);
  properties.Download = TextOf(Edit4);
  properties.Category = TextOf(Edit5);
  properties.Essence = TextOf(Edit6);
  properties.A1 = TextOf(Edit7);
  properties.A2 = TextOf(Edit8);
  properties.A3 = TextOf(Edit9);
  properties.C1 = TextOf(Edit10);
  properties.C2 = TextOf(Edit11);
  properties.C3 = TextOf(Edit12);
  properties.Skill = TextOf(Edit15);
  properties.CDescription = TextOf(Edit16);
  properties.ADescription = TextOf(Edit17);
  properties.Image = TextOf(Edit18);
  return properties;
}

bool TfrmModProperties::NumbersAreValid() {
  for (const NumberField& number : NumberFields()) {
    // Tests for digits, not for bounds, which KeepWithinBounds applies when a field is left. Only
    // the first failing field is reported.
    if (TryDigits(TextOf(number.field))) continue;
    services().ShowMessage({std::string("Поле «"_cp) + TextOf(number.label) +
                                std::string("»: нужно число от "_cp) +
                                std::to_string(number.spin->minimum()) + std::string(" до "_cp) +
                                std::to_string(number.spin->maximum()),
                            cp1251::FromUnicode(windowTitle())});
    number.field->setFocus();
    return false;
  }
  return true;
}

// The lines of the table are the editor's business and are not written here.
void TfrmModProperties::BitBtn1Click() {
  if (!NumbersAreValid()) return;
  if (RefusesForeignLetters({Edit1, Edit2, Edit3, Edit4, Edit5->lineEdit(), Edit6->lineEdit(),
                             Edit16, Edit17, Edit18})) {
    return;
  }
  // With no module open the dialog closes without writing. Should SetProperties throw, accept is
  // not reached and the dialog stays open.
  if (!document_.FileName().empty()) document_.SetProperties(FieldProperties());
  accept();
}

void TfrmModProperties::EditDescription(QLineEdit* field) {
  // Made once with the dialog as its Qt parent, which deletes it, then reused for both
  // descriptions. A cancelled edit returns none and leaves the field untouched.
  if (frmWide == nullptr) frmWide = new TfrmWide(this);
  if (const auto text = frmWide->Edit(TextOf(field))) SetText(field, *text);
}

void TfrmModProperties::BitBtn2Click() {
  EditDescription(Edit16);
}

void TfrmModProperties::BitBtn5Click() {
  EditDescription(Edit17);
}

void TfrmModProperties::BitBtn6Click() {
  const std::string folder = paths::Display(folder_.PortraitFolderPath());
  const auto chosen =
      services().AskOpenFile({folder, TextOf(Edit18), std::string("Рисунки|*.jpg *.jpeg *.bmp"_cp),
                              "jpg", std::string("Портрет модуля"_cp)});
  if (!chosen) return;
  if (frmImage == nullptr) frmImage = new TfrmImage(this);
  frmImage->ShowPicture(*chosen);
  SetText(Edit18, NpcPictureName(folder_, *chosen));
}

void TfrmModProperties::Edit5Change() {
  ApplyCategory();
}

// While a field is being typed it may hold no number yet; the preview then waits for one.
void TfrmModProperties::UpDown1Click() {
  if (HoldNumbers({Edit7, Edit8, Edit9})) ShowUnitStats();
}

void TfrmModProperties::UpDown7Click() {
  // Edit15 must hold a number too, since ShowClassStats converts it with the others.
  if (HoldNumbers({Edit10, Edit11, Edit12, Edit15})) ShowClassStats();
}
