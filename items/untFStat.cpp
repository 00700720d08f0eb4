/*
 * Lays out the backpack's slots as child controls and keeps their pictures and counts in step with
 * the items. A slot's frame, image, label and Backpack entry share one index. BuildBackpack must
 * run before AddItem and RefreshSlot, since these index the control vectors that it fills. AddGold
 * and AddRubies go through AddItem.
 */
#include "items/untFStat.h"

#include <QLabel>
#include <limits>

#include "items/SlotImages.h"
#include "platform/FontHeights.h"
#include "platform/PictureBox.h"
#include "texts/verdax.h"

namespace {

constexpr int kCell = 50;
constexpr int kColumns = 10;
constexpr int kCountTop = 33;
constexpr int kCountWidth = 46;

// A stack's size stays within 32 bits: an addition that would pass the range stops at its end.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // The 64-bit sum of two 32-bit values cannot overflow, so the limits are tested on the true
  // result: 2147483647 + 1 gives 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

// With shownFrom 2, a count of 1 gives an empty text and a count of 2 gives "2".
std::string CountText(std::int32_t count, std::int32_t shownFrom) {
  return count >= shownFrom ? IntToText(count) : std::string();
}

}  // namespace

TfrmFStat::TfrmFStat(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ApplyFontHeights(this);
}

std::vector<QWidget*> TfrmFStat::SlotControls() const {
  std::vector<QWidget*> controls(FrameImages.begin(), FrameImages.end());
  controls.insert(controls.end(), ItemImages.begin(), ItemImages.end());
  controls.insert(controls.end(), CountLabels.begin(), CountLabels.end());
  return controls;
}

void TfrmFStat::BuildBackpack() {
  // The old controls are deleted before assign drops the pointers to them; otherwise they would
  // stay on the form under the new ones. On the first call the vectors are empty.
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
}

void TfrmFStat::CreateSlot(int index, const CountStyle& style) {
  // Index 37 is column 7 of row 3, so its cell starts at left 350, top 150.
  const int left = kCell * (index % kColumns);
  const int top = kCell * (index / kColumns);

  // Qt stacks later siblings above earlier ones, so the frame comes first, then the item, then the
  // count.
  FrameImages[index] = NewSlotFrame(this, *Image1, left, top);
  ItemImages[index] = NewItemImage(this, index, left, top);
  ItemImages[index]->AssignPicture(*Image2);

  auto* count = new QLabel(this);
  count->setFont(style.font);
  count->setPalette(style.palette);
  count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  count->setGeometry(left, top + kCountTop, kCountWidth, style.height);
  count->show();
  CountLabels[index] = count;

  ResetSlot(Backpack[index]);
}

bool TfrmFStat::AddItem(std::int32_t id, std::int32_t count) {
  // Only the catalogue's items can go into a slot: there is no entry to copy for any other.
  if (id < 1 || id >= static_cast<std::int32_t>(Catalogue.size())) return false;
  // All slots are searched for the same ID before a free one is taken, so a gap ahead of a stack
  // does not split it in two.
  for (int i = 0; i < kSlots; ++i) {
    TItem& slot = Backpack[i];
    if (slot.ID != id) continue;
    slot.Count = SaturatingAdd(slot.Count, count);
    CountLabels[i]->setText(QString::fromStdString(CountText(slot.Count, 1)));
    return true;
  }
  for (int i = 0; i < kSlots; ++i) {
    TItem& slot = Backpack[i];
    if (slot.ID != 0) continue;
    // The copy brings the entry's own Count, to which the added number is then added.
    slot = Catalogue[id];
    slot.Count = SaturatingAdd(slot.Count, count);
    RefreshSlot(i);
    return true;
  }
  return false;
}

void TfrmFStat::RefreshSlot(std::int32_t index) {
  const TItem& slot = Backpack[index];
  // An ID that no picture belongs to shows the empty picture.
  const bool hasPicture = slot.ID >= 0 && slot.ID < static_cast<std::int32_t>(ItemPictures.size());
  ItemImages[index]->Assign(hasPicture ? ItemPictures[slot.ID] : pictures::Picture{});
  ItemImages[index]->setTransparent(slot.ID == 0);
  CountLabels[index]->setText(QString::fromStdString(CountText(slot.Count, 2)));
}

void TfrmFStat::AddGold(std::int32_t amount) {
  if (amount >= 1) AddItem(kGoldItem, amount);
}

void TfrmFStat::AddRubies(std::int32_t amount) {
  if (amount >= 1) AddItem(kRubyItem, amount);
}
