#include "editor/untLDEFix.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStringListModel>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "check/Layout.h"
#include "editor/CodePageFields.h"
#include "editor/FieldCompletions.h"
#include "editor/FitLine.h"
#include "editor/SpellingMarks.h"
#include "editor/StoryMapModel.h"
#include "editor/TipsAbove.h"
#include "editor/untHelp.h"
#include "editor/untVerdax.h"
#include "editor/untWide.h"
#include "engine/LineRules.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Services.h"
#include "texts/verdax.h"
#include "widgets/DialogPlace.h"
#include "widgets/FontHeights.h"

namespace {

// The items of the speaker, of the jump and of the result, in the order of the form.
enum Speaker { kHero = 0, kNpc = 1 };
enum JumpKind { kNoJump = 0, kLineJump = 1, kAdventureJump = 2, kEndJump = 3 };
constexpr int kNoResult = 0;

constexpr std::string_view kNoModuleOpening = "Модуля «"_cp;
constexpr std::string_view kNoModuleClosing = "» пока нет"_cp;
constexpr std::size_t kCaptionWords = 30;
// The completions of the line field are filled in by the line's number, shown with its words.
constexpr int kNumberRole = Qt::UserRole;

// «7 — Работы в городе нет…»
QString LineCaption(std::int32_t row, const std::string& text) {
  std::string words = story_map::FirstWords(text, kCaptionWords);
  // A speech that opens with its own dash needs no second one after the number.
  if (words.starts_with("\x97 ")) words.erase(0, 2);
  if (words.size() > 3 && words.compare(words.size() - 3, 3, "...") == 0) {
    words.replace(words.size() - 3, 3, "\x85");
  }
  return cp1251::ToUnicode(IntToText(row + 1) + std::string(" — "_cp) + words);
}

// The key of each result kind, by its item in "Результат"; doing nothing has none.
constexpr std::array<std::string_view, 21> kResultCodes = {
    "",   "G+", "G-", "XP", "SP", "PP", "SK", "QQ", "R+", "R-", "V+",
    "V-", "TS", "TM", "I+", "I-", "II", "RI", "TI", "HP", "BB"};

int ResultItem(std::string_view code) {
  for (std::size_t item = kNoResult + 1; item < kResultCodes.size(); ++item) {
    if (kResultCodes[item] == code) return static_cast<int>(item);
  }
  return -1;
}

std::string TextOf(const QLineEdit* edit) {
  return cp1251::FromUnicode(edit->text());
}

void SetText(QLineEdit* edit, std::string_view text) {
  edit->setText(cp1251::ToUnicode(text));
}

}  // namespace

TfrmLDEFix::TfrmLDEFix(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setObjectName(QStringLiteral("frmLDEFix"));
  ApplyFontHeights(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Only the user's own picks: the filling of the fields sets the same controls.
  ConnectHandler(ComboBox1, &QComboBox::activated, this, &TfrmLDEFix::ComboBox1Change);
  ConnectHandler(RadioGroup2, &RadioGroup::Clicked, this, &TfrmLDEFix::RadioGroup2Click);
  ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TfrmLDEFix::BitBtn1Click);
  ConnectHandler(BitBtn2, &QPushButton::clicked, this, &TfrmLDEFix::BitBtn2Click);
  ConnectHandler(BitBtn3, &QPushButton::clicked, this, &TfrmLDEFix::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

  // A line is chosen by its number; the end of the adventure is a kind of its own.
  Edit2->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
  lines_ = new QCompleter(new QStandardItemModel(this), this);
  lines_->setCompletionRole(kNumberRole);
  lines_->popup()->setMinimumWidth(Edit3->width());
  OfferCompletions(*Edit2, *lines_);
  modules_ = new QCompleter(new QStringListModel(this), this);
  modules_->setCaseSensitivity(Qt::CaseInsensitive);
  OfferCompletions(*Edit3, *modules_);
  ConnectHandler(Edit3, &QLineEdit::textChanged, this, &TfrmLDEFix::Edit3Change);
  ConnectHandler(Edit1, &QLineEdit::textChanged, this, &TfrmLDEFix::UpdateFitLine);
  spelling_marks::Follow(Edit1);
  ConnectHandler(RadioGroup1, &RadioGroup::Clicked, this, &TfrmLDEFix::UpdateFitLine);
  // «Модуля «NAME» пока нет» and the jump kind's hint stand just over "Готово" and "Отмена".
  new TipsAbove(this);
}

void TfrmLDEFix::OfferJumpTargets(const ModuleTable& table,
                                  const std::vector<std::string>& modules) {
  auto* lines = static_cast<QStandardItemModel*>(lines_->model());
  lines->clear();
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    if (table.Cell(ModuleTable::kLine, row).empty()) continue;
    auto* item = new QStandardItem(LineCaption(row, table.Cell(ModuleTable::kText, row)));
    item->setData(QString::number(row + 1), kNumberRole);
    lines->appendRow(item);
  }
  QStringList names;
  for (const std::string& name : modules) names.push_back(cp1251::ToUnicode(name));
  static_cast<QStringListModel*>(modules_->model())->setStringList(names);
  Edit3Change();
}

// A name that is no module yet is kept: the author may write that module next.
void TfrmLDEFix::Edit3Change() {
  const QString name = Edit3->text();
  const auto* names = static_cast<QStringListModel*>(modules_->model());
  const bool known = name.isEmpty() || names->stringList().contains(name, Qt::CaseInsensitive);
  Edit3->setToolTip(known ? QString()
                          : cp1251::ToUnicode(kNoModuleOpening) + name +
                                cp1251::ToUnicode(kNoModuleClosing));
}

TfrmLDEFix::~TfrmLDEFix() = default;

void TfrmLDEFix::Edit(const ModuleTable::Row& cells,
                      std::function<void(const ModuleTable::Row&)> write, int answerNumber) {
  cells_ = cells;
  write_ = std::move(write);
  answerNumber_ = answerNumber;
  ShowRow();
  UpdateFitLine();
  // The field that had the keys last time may be hidden for this row's kind: the keys typed would
  // go nowhere. Without it the dialog opens on the field a first opening gives them to.
  if (QWidget* last = focusWidget(); last != nullptr && !last->isVisibleTo(this))
    last->clearFocus();
  CentreOnParent(*this);
  exec();
  write_ = nullptr;
}

// Fields the row has nothing for start empty: a value the row before left there would be written
// into this row by "Готово" once the author picks its kind.
void TfrmLDEFix::ShowRow() {
  const auto cell = [this](ModuleTable::Column column) -> const std::string& {
    return cells_[static_cast<std::size_t>(column)];
  };
  for (QLineEdit* field : {Edit2, Edit3, LE1, LE2, LE3}) field->clear();
  Edit2->hide();
  Edit3->hide();
  RadioGroup1->SetItemIndex(lines::IsHero(cell(ModuleTable::kFace)) ? kHero : kNpc);
  SetText(Edit1, cell(ModuleTable::kText));

  const lines::Jump jump = lines::MeantJumpOf(cell(ModuleTable::kGo));
  switch (jump.kind) {
    case lines::Jump::kEnd:
      ComboBox1->setCurrentIndex(kEndJump);
      break;
    case lines::Jump::kModule:
      ComboBox1->setCurrentIndex(kAdventureJump);
      SetText(Edit3, jump.module);
      Edit3->show();
      break;
    case lines::Jump::kLine:
      ComboBox1->setCurrentIndex(kLineJump);
      SetText(Edit2, IntToText(jump.line));
      Edit2->show();
      break;
    case lines::Jump::kStay:
      ComboBox1->setCurrentIndex(kNoJump);
      break;
  }

  const lines::Result result = lines::ResultOf(cell(ModuleTable::kRes));
  if (result.code.empty()) {
    RadioGroup2->SetItemIndex(kNoResult);
    return;
  }
  SetText(LE1, result.code);
  SetText(LE2, result.main);
  SetText(LE3, result.extra);
  RadioGroup2->SetItemIndex(ResultItem(result.code));
}

lines::Jump TfrmLDEFix::JumpOfFields() const {
  switch (ComboBox1->currentIndex()) {
    case kLineJump:
      return {lines::Jump::kLine, TextToInt(TextOf(Edit2)), {}};
    case kAdventureJump:
      return {lines::Jump::kModule, 0, TextOf(Edit3)};
    case kEndJump:
      return {lines::Jump::kEnd, 0, {}};
    default:
      return {};
  }
}

std::string TfrmLDEFix::ResOfFields() const {
  if (RadioGroup2->ItemIndex() == kNoResult) return {};
  return lines::ResOf(TextOf(LE1), TextOf(LE2), TextOf(LE3));
}

fit_line::Verdict TfrmLDEFix::FitOf(const std::string& text) const {
  if (RadioGroup1->ItemIndex() == kHero) {
    return fit_line::OfAnswer(*layout_, answerNumber_, text);
  }
  return fit_line::OfPage(*layout_, text);
}

void TfrmLDEFix::UpdateFitLine() {
  if (!layout_) layout_ = std::make_unique<check::Layout>();
  fit_line::Show(*FitLabel, FitOf(TextOf(Edit1)));
}

// The target field of a jump just chosen takes the keys, its list closed until the author types or
// presses Down: opened at once, the list covered "Готово" and "Отмена".
void TfrmLDEFix::ComboBox1Change() {
  const int kind = ComboBox1->currentIndex();
  Edit2->setVisible(kind == kLineJump);
  Edit3->setVisible(kind == kAdventureJump);
  if (kind == kLineJump) Edit2->setFocus();
  if (kind == kAdventureJump) Edit3->setFocus();
}

void TfrmLDEFix::RadioGroup2Click() {
  const int item = RadioGroup2->ItemIndex();
  if (item < 0) return;
  SetText(LE1, kResultCodes[static_cast<std::size_t>(item)]);
}

// A key no kind stands for is written back as it is, with its parameters.
void TfrmLDEFix::BitBtn1Click() {
  if (RefusesForeignLetters({Edit1, Edit2, Edit3, LE1, LE2, LE3})) return;
  ModuleTable::Row row = cells_;
  row[ModuleTable::kFace] =
      RadioGroup1->ItemIndex() == kHero ? lines::kHeroFace : lines::kNobodyFace;
  row[ModuleTable::kText] = TextOf(Edit1);

  // A cell the game reads as the fields say is kept as written: "007", " G+5", or a note in Go
  // that leads nowhere is the author's, and "Готово" alone does not rewrite it. A "#name" the
  // fields show as a module jump is written with the star the game follows.
  std::string& go = row[ModuleTable::kGo];
  if (const lines::Jump jump = JumpOfFields(); jump != lines::JumpOf(go)) go = lines::GoOf(jump);
  std::string& res = row[ModuleTable::kRes];
  if (const std::string fields = ResOfFields(); lines::ResultOf(fields) != lines::ResultOf(res)) {
    res = fields;
  }
  if (write_) write_(row);
  accept();
}

void TfrmLDEFix::BitBtn2Click() {
  if (frmWide == nullptr) {
    frmWide = new TfrmWide(this);
    frmWide->SetFitMeasure([this](const std::string& text) { return FitOf(text); });
  }
  if (const auto text = frmWide->Edit(TextOf(Edit1))) SetText(Edit1, *text);
}

void TfrmLDEFix::BitBtn3Click() {
  ShowAuthorGuide();
}

// The fields stay as they are when the dialog closes; the next row fills in what it has.
void TfrmLDEFix::FormHide() {}

void TfrmLDEFix::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  Guarded([this] { FormHide(); });
}
