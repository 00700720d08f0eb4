#pragma once

class PictureBox;
class QWidget;

// The two images of an item slot, as the backpack and the equipment grids make them: a 50-pixel
// frame showing the slot tile, and on it a 48-pixel item image that carries the slot's index as
// its tag, starts one pixel above the frame, centres its picture and draws it transparently.
PictureBox* NewSlotFrame(QWidget* owner, const PictureBox& tile, int left, int top);
PictureBox* NewItemImage(QWidget* owner, int index, int left, int frameTop);
