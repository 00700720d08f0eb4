#include "platform/CaptionLabel.h"

#include <QMouseEvent>

#include "platform/Cp1251.h"

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {}

std::string CaptionLabel::Caption() const {
  // The form's own text is Unicode; a character without a cp1251 byte comes back as '?'.
  return captionSet_ ? caption_ : cp1251::FromUnicode(text());
}

void CaptionLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  captionSet_ = true;
  // Qt breaks lines at LF alone; the CR of a CR LF would show as a blank.
  setText(cp1251::ToUnicode(caption_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Qt sends the release to the label that was pressed even when the pointer has since left it;
  // that is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Q_EMIT Clicked();
  }
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  Q_EMIT PointerMoved();
}
