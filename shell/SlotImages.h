#pragma once

#include <QString>

#include "widgets/PictureBox.h"

class QAccessibleInterface;
class QWidget;

// The item image of a slot. To screen readers it is an item of its grid's list, named by what the
// slot holds; the highlight that the arrow keys move is drawn as a frame around it and told to
// them as the item's selection.
class ItemSlot : public PictureBox {
  Q_OBJECT

 public:
  explicit ItemSlot(QWidget* owner);

  void SetHighlighted(bool highlighted);
  bool IsHighlighted() const { return highlighted_; }

 Q_SIGNALS:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool highlighted_ = false;
};

// The two images of an item slot, as the backpack and the equipment grids make them: a 50-pixel
// frame showing the slot tile, and on it a 48-pixel item image that carries the slot's index as
// its tag, starts one pixel above the frame, centres its picture and draws it transparently.
PictureBox* NewSlotFrame(QWidget* owner, const PictureBox& tile, int left, int top);
ItemSlot* NewItemImage(QWidget* owner, int index, int left, int frameTop);

// To screen readers a grid of slots is the list of its item images, in the grid's order; the
// frames, the counts and the templates are not listed.
QAccessibleInterface* NewSlotList(QWidget* grid);
