/*
 * Recolours an entry and moves the keyboard focus to it, as two separate calls.
 */
#include "shell/EntryHighlight.h"

#include <QPalette>

#include "widgets/CaptionLabel.h"

void ShowEntryHighlighted(CaptionLabel* entry, bool highlighted) {
  const QColor colour = highlighted ? QColor(128, 0, 128) : QColor(128, 0, 0);
  QPalette palette = entry->palette();
  // The Disabled colour group is left alone, so a disabled entry keeps its colour when
  // highlighted.
  palette.setColor(QPalette::Active, QPalette::WindowText, colour);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  entry->setPalette(palette);
  entry->SetHighlighted(highlighted);
}

void FocusHighlighted(const QWidget* list, QWidget* entry) {
  if (list->isVisible() && entry != nullptr) entry->setFocus(Qt::OtherFocusReason);
}
