/*
 * Applies a page frame's measures to a widget.
 */
#include "shell/FrameSize.h"

#include <QFont>
#include <QString>
#include <QWidget>

void SizeFrame(QWidget& widget, const page_frames::Frame& frame) {
  widget.resize(frame.width, frame.height);
  QFont font = widget.font();
  font.setFamily(QString::fromLatin1(page_frames::kFontFamily));
  font.setBold(true);
  // In pixels, so the text's height does not vary with the screen's DPI.
  font.setPixelSize(frame.fontHeight);
  widget.setFont(font);
}
