#pragma once

#include <QWidget>
#include <vector>

#include "ui_DInv.h"

class PictureBox;

// The equipment frame: a portrait above a grid of 36 equipment slots, 6 to a row, under the
// separator line. Its slots' records belong to the backpack frame.
class TfrmDInv : public QWidget, public Ui::TfrmDInv {
  Q_OBJECT

 public:
  static constexpr int kSlots = 36;

  explicit TfrmDInv(QWidget* parent = nullptr);

  std::vector<PictureBox*> EquipFrameImages;
  std::vector<PictureBox*> EquipItemImages;

  // Fresh controls for the 36 slots, all empty; safe to repeat. Takes the slot tile and the
  // slots' records from the game window's backpack frame.
  void BuildEquipment();
};
