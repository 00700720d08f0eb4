#include "widgets/FontHeights.h"

#include <QVariant>
#include <QWidget>

namespace {

void ApplyFontHeight(QWidget* widget) {
  const QVariant height = widget->property("fontHeight");
  if (!height.isValid()) return;
  QFont font = widget->font();
  font.setPixelSize(height.toInt());
  widget->setFont(font);
}

}  // namespace

void ApplyFontHeights(QWidget* form) {
  ApplyFontHeight(form);
  for (QWidget* child : form->findChildren<QWidget*>()) ApplyFontHeight(child);
}
