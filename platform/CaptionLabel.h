#pragma once

#include <QLabel>
#include <string>

// A label or panel whose caption is a cp1251 text. The caption is kept exactly as it was set, line
// breaks (CR LF) included, and shown through Qt; a click and a pointer move on it are reported,
// as the answer panels and the menu's entries need.
class CaptionLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(std::string Caption READ Caption WRITE SetCaption)

 public:
  explicit CaptionLabel(QWidget* parent = nullptr);

  // The design caption of the form until a caption is set.
  std::string Caption() const;
  void SetCaption(std::string caption);
  bool IsEmpty() const { return Caption().empty(); }

 Q_SIGNALS:
  void Clicked();
  void PointerMoved();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::string caption_;
  bool captionSet_ = false;
};
