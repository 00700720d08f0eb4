/*
 * Draws the backpack as a grid of slots and follows the inventory as its observer. The slot
 * controls may not exist yet when the inventory reports a change, so news_ records the last report
 * for each slot. EnsureSlots builds the controls and replays those reports, reading the items as
 * they are by then; afterwards each report updates its slot directly.
 */
#include "shell/untFStat.h"

#include <QAccessible>
#include <QLabel>

#include "platform/Cp1251.h"
#include "shell/SlotImages.h"
#include "shell/SlotSize.h"
#include "texts/verdax.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/FontHeights.h"
#include "widgets/PictureBox.h"

namespace {

// Both are measured within one slot: the count starts 33 pixels below its top and is centred in
// the 46 pixels from its left edge.
constexpr int kCountTop = 33;
constexpr int kCountWidth = 46;

// A count below shownFrom gives an empty text: a count of 1 is hidden with 2 and shown with 1.
std::string CountText(std::int32_t count, std::int32_t shownFrom) {
  return count >= shownFrom ? IntToText(count) : std::string();
}

QAccessibleInterface* BackpackInterface(const QString& className, QObject* object) {
  // Null leaves the object to Qt's other factories. The text must match the class name in the
  // meta-object, so renaming the class means changing it here too.
  if (className != QLatin1String("TfrmFStat") || !object->isWidgetType()) return nullptr;
  return NewSlotList(static_cast<QWidget*>(object));
}

}  // namespace

TfrmFStat::TfrmFStat(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory<BackpackInterface>();
  setupUi(this);
  ApplyFontHeights(this);
}

void TfrmFStat::SetFreeSlotName(const QString& name) {
  freeSlotName_ = name;
  if (inventory_ == nullptr) return;
  // Before the slots are built ItemImages is empty and the loop does nothing; CreateSlot uses the
  // stored name later.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(ItemImages.size()); ++i) NameSlot(i);
}

// ID 0 marks a free slot. The spoken name gives the count even when it is 1 and the label hides
// it.
void TfrmFStat::NameSlot(std::int32_t index) {
  const TItem& slot = inventory_->Backpack[index];
  ItemImages[index]->setAccessibleName(slot.ID == 0
                                           ? freeSlotName_
                                           : cp1251::ToUnicode(slot.Name) + QStringLiteral(", ") +
                                                 QString::number(slot.Count));
}

// Detaches the frame, so that the inventory does not report to a destroyed observer. An inventory
// still attached must therefore be alive at this point.
TfrmFStat::~TfrmFStat() {
  ShowInventory(nullptr);
}

void TfrmFStat::ShowInventory(Inventory* inventory) {
  if (inventory_ != nullptr) inventory_->SetObserver(nullptr);
  inventory_ = inventory;
  if (inventory_ != nullptr) inventory_->SetObserver(this);
}

std::vector<QWidget*> TfrmFStat::SlotControls() const {
  std::vector<QWidget*> controls(FrameImages.begin(), FrameImages.end());
  controls.insert(controls.end(), ItemImages.begin(), ItemImages.end());
  controls.insert(controls.end(), CountLabels.begin(), CountLabels.end());
  return controls;
}

// Replaces all slot controls with free ones and clears news_, so a caller that still needs the
// reports must copy them first. On the first build the lists are empty and nothing is deleted.
void TfrmFStat::BuildBackpack() {
  for (QWidget* control : SlotControls()) delete control;
  FrameImages.assign(kSlots, nullptr);
  ItemImages.assign(kSlots, nullptr);
  CountLabels.assign(kSlots, nullptr);
  CountStyle style;
  style.font = font();
  style.font.setBold(false);
  style.palette = palette();
  style.palette.setColor(QPalette::WindowText, QColor(255, 255, 0));
  // One line of text high, as an empty caption sizes a label before automatic sizing is off.
  style.height = QFontMetrics(style.font).height();
  for (int i = 0; i < kSlots; ++i) CreateSlot(i, style);
  news_.fill(SlotNews::kFree);
}

void TfrmFStat::ShowAllFree() {
  if (HasSlots()) {
    BuildBackpack();
  } else {
    news_.fill(SlotNews::kFree);
  }
}

void TfrmFStat::AllFree() {
  ShowAllFree();
}

void TfrmFStat::EnsureSlots() {
  if (HasSlots()) return;
  // Copied because BuildBackpack resets news_ to free.
  const std::array<SlotNews, kSlots> told = news_;
  BuildBackpack();
  for (std::int32_t i = 0; i < kSlots; ++i) {
    if (told[i] == SlotNews::kFree) continue;
    RefreshSlot(i);
    // RefreshSlot hides a count of 1, so a grown stack has its count written again.
    if (told[i] == SlotNews::kGrown) ShowGrownCount(i);
    news_[i] = told[i];
  }
}

// Slots run left to right, then down: index kBackpackColumns gives left 0 and top kSlotSize, the
// start of the second row. Later siblings lie on top in Qt, so the count is made last to cover the
// picture.
void TfrmFStat::CreateSlot(int index, const CountStyle& style) {
  const int left = kSlotSize * (index % kBackpackColumns);
  const int top = kSlotSize * (index / kBackpackColumns);

  FrameImages[index] = NewSlotFrame(this, *Image1, left, top);
  ItemImages[index] = NewItemImage(this, index, left, top);
  ItemImages[index]->AssignPicture(*Image2);
  ItemImages[index]->setAccessibleName(freeSlotName_);
  connect(ItemImages[index], &ItemSlot::Clicked, this,
          [this, index] { Q_EMIT SlotClicked(index); });

  auto* count = new QLabel(this);
  count->setFont(style.font);
  count->setPalette(style.palette);
  count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  count->setGeometry(left, top + kCountTop, kCountWidth, style.height);
  // Qt keeps a child added to an already visible parent hidden until it is shown.
  count->show();
  CountLabels[index] = count;
}

void TfrmFStat::RefreshSlot(std::int32_t index) {
  const TItem& slot = inventory_->Backpack[index];
  // An ID that no picture belongs to shows the empty picture.
  const bool hasPicture = slot.ID >= 0 && slot.ID < static_cast<std::int32_t>(ItemPictures.size());
  ItemImages[index]->Assign(hasPicture ? ItemPictures[slot.ID] : pictures::Picture{});
  ItemImages[index]->setTransparent(slot.ID == 0);
  CountLabels[index]->setText(QString::fromStdString(CountText(slot.Count, 2)));
  NameSlot(index);
}

void TfrmFStat::SlotFilled(std::int32_t index) {
  news_[index] = SlotNews::kFilled;
  if (HasSlots()) RefreshSlot(index);
}

void TfrmFStat::StackChanged(std::int32_t index) {
  // This may overwrite kFilled without loss, since EnsureSlots refreshes the whole slot for a
  // grown stack too.
  news_[index] = SlotNews::kGrown;
  if (HasSlots()) ShowGrownCount(index);
}

// A stack that grows shows its count from one on, where a new stack hides a count of one.
void TfrmFStat::ShowGrownCount(std::int32_t index) {
  const TItem& slot = inventory_->Backpack[index];
  CountLabels[index]->setText(QString::fromStdString(CountText(slot.Count, 1)));
  NameSlot(index);
}
