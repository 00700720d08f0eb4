#pragma once

#include <QWidget>

#include "ui_untHero.h"

// The hero frame: a portrait and a background, beside the backpack on the hero screen.
class TfrmHero : public QWidget, public Ui::TfrmHero {
  Q_OBJECT

 public:
  explicit TfrmHero(QWidget* parent = nullptr);
};
