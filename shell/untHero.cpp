/*
 * Sets up the hero frame's child controls from its Designer form.
 */
#include "shell/untHero.h"

TfrmHero::TfrmHero(QWidget* parent) : QWidget(parent) {
  setupUi(this);
}
