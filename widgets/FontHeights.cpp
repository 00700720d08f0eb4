/*
 * Turns the fontHeight property into a pixel-sized font, either in one pass over a finished form
 * and its children or, through a short-lived event filter, when the form is given the property.
 */
#include "widgets/FontHeights.h"

#include <QDynamicPropertyChangeEvent>
#include <QVariant>
#include <QWidget>

namespace {

void ApplyFontHeight(QWidget* widget) {
  const QVariant height = widget->property("fontHeight");
  // A widget without the property keeps the font it has.
  if (!height.isValid()) return;
  QFont font = widget->font();
  font.setPixelSize(height.toInt());
  widget->setFont(font);
}

// Waits on a form for its setup to give it its font height, then leaves.
class FontHeightInSetup : public QObject {
 public:
  explicit FontHeightInSetup(QWidget* form) : QObject(form), form_(form) {
    form->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_ && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "fontHeight") {
      ApplyFontHeight(form_);
      form_->removeEventFilter(this);
      deleteLater();
    }
    // The event is let through, so the form still handles the change itself.
    return false;
  }

 private:
  QWidget* form_;
};

}  // namespace

void ApplyFontHeights(QWidget* form) {
  // The form goes first: its children inherit its font, and one with its own height then changes
  // just the size.
  ApplyFontHeight(form);
  for (QWidget* child : form->findChildren<QWidget*>()) ApplyFontHeight(child);
}

void ApplyFontHeightInSetup(QWidget* form) {
  new FontHeightInSetup(form);
}
