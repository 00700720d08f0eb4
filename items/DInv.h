#pragma once

#include <QWidget>
#include <vector>

#include "ui_DInv.h"

class PictureBox;

// The equipment frame: a portrait above a grid of 36 equipment slots, 6 to a row, under the
// separator line. Its slots' records are the inventory's.
class TfrmDInv : public QWidget, public Ui::TfrmDInv {
  Q_OBJECT

 public:
  static constexpr int kSlots = 36;

  explicit TfrmDInv(QWidget* parent = nullptr);

  std::vector<PictureBox*> EquipFrameImages;
  std::vector<PictureBox*> EquipItemImages;

  // Fresh controls for the 36 slots, all empty, on frames showing Tile (the backpack's slot
  // tile); safe to repeat.
  void BuildEquipment(const PictureBox& tile);
};
