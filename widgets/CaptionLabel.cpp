#include "widgets/CaptionLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <utility>

#include "platform/Cp1251.h"
#include "widgets/AccessibleFactory.h"

namespace {

class AccessibleCaption : public QAccessibleWidget {
 public:
  explicit AccessibleCaption(CaptionLabel* label) : QAccessibleWidget(label) {}

  QAccessible::Role role() const override {
    return Label()->IsPressable() ? QAccessible::Button : QAccessible::StaticText;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return Label()->text();
    return QAccessibleWidget::text(kind);
  }
  // An answer without a caption is no answer: it is not offered.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Label()->IsPressable()) {
      state.selectable = true;
      state.selected = Label()->IsHighlighted();
      if (Label()->IsEmpty()) state.invisible = true;
    }
    return state;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Label()->IsPressable() && !Label()->IsEmpty()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && Label()->IsPressable()) {
      Label()->Press();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  CaptionLabel* Label() const { return static_cast<CaptionLabel*>(widget()); }
};

QAccessibleInterface* CaptionInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("CaptionLabel") || !object->isWidgetType()) return nullptr;
  return new AccessibleCaption(static_cast<CaptionLabel*>(object));
}

}  // namespace

// A caption is the module's own text, never markup: a page that reads "<b>" or "<img src=...>"
// shows those letters, as the game always drew them, and makes Qt neither style nor load anything.
CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  InstallAccessibleFactory<CaptionInterface>();
}

std::string CaptionLabel::Caption() const {
  return captionSet_ ? caption_ : cp1251::FromUnicode(text());
}

void CaptionLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  captionSet_ = true;
  setText(cp1251::ToUnicodeLines(caption_));
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void CaptionLabel::SetHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  QAccessible::State selected;
  selected.selected = true;
  QAccessibleStateChangeEvent changed(this, selected);
  QAccessible::updateAccessibility(&changed);
}

void CaptionLabel::SetElided(bool elided) {
  elided_ = elided;
  update();
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
  const QRect room = contentsRect();
  const QFontMetrics metrics = fontMetrics();
  if (!elided_ || wordWrap() || metrics.horizontalAdvance(text()) <= room.width()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                        metrics.elidedText(text(), Qt::ElideRight, room.width()), foregroundRole());
}

// A caption has no text to select and no link to follow, so the focus changes nothing in it: the
// label's own handler would make a text control for it, which loads the default face and lays the
// caption out again as a document at every later paint.
void CaptionLabel::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
}

void CaptionLabel::Press() {
  if (isEnabled()) Q_EMIT Clicked();
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  const bool second = std::exchange(secondClick_, false);
  if (!second && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    Q_EMIT Clicked();
  }
}

void CaptionLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) secondClick_ = true;
  event->accept();
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  Q_EMIT PointerMoved();
}

void CaptionLabel::keyPressEvent(QKeyEvent* event) {
  if (pressable_ && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    Press();
    return;
  }
  QLabel::keyPressEvent(event);
}
