#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

// The tool tips of a window's controls shown above the pointer rather than below it, where the
// buttons along the window's bottom edge would be covered just as the author reaches for them.
class TipsAbove : public QObject {
  Q_OBJECT

 public:
  // Takes over the tips of Window and of every control it holds now.
  explicit TipsAbove(QWidget* window);

  // The tip on screen, hidden when none is shown.
  QLabel* Tip() const { return tip_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTip(const QPoint& pointer, const QString& text);

  QLabel* tip_;
  QTimer hide_;
};
