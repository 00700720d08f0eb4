#pragma once

#include <QLabel>
#include <string>

// A label or panel whose caption is a cp1251 text. The caption is kept exactly as it was set, line
// breaks (CR LF) included, and shown through Qt; a click and a pointer move on it are reported,
// as the answer panels and the menu's entries need, a double click as one click. To screen readers
// a pressable caption (an answer, a menu entry) is a button named by its caption, with a press
// action that clicks it and, for the menu's highlight, a selected state; any other is static text.
// A change of caption is told to them, so that a new page is read out.
class CaptionLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(std::string Caption READ Caption WRITE SetCaption)

 public:
  explicit CaptionLabel(QWidget* parent = nullptr);

  // The design caption of the form until a caption is set.
  std::string Caption() const;
  void SetCaption(std::string caption);
  bool IsEmpty() const { return Caption().empty(); }

  // A caption wider than the label then ends in "…" at its right edge; screen readers are still
  // given the whole caption.
  void SetElided(bool elided);
  void SetPressable(bool pressable) { pressable_ = pressable; }
  bool IsPressable() const { return pressable_; }
  void SetHighlighted(bool highlighted);
  bool IsHighlighted() const { return highlighted_; }
  // As a click does, for an enabled caption.
  void Press();

 Q_SIGNALS:
  void Clicked();
  void PointerMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The second click of a double click is no click of its own: a double-clicked answer is chosen
  // once, and the answer of the next page under the pointer not at all.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // Space presses a pressable caption that has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string caption_;
  bool captionSet_ = false;
  bool pressable_ = false;
  bool highlighted_ = false;
  bool elided_ = false;
  bool secondClick_ = false;  // the button went down as the second click of a double click
};
