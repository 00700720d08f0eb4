#pragma once

#include <QWidget>
#include <memory>
#include <optional>

class TfrmCMain;

// The game window as the desktop shows it: the page of the game window, its controls at their own
// sizes, drawn at the largest scale that fits the window and keeps its proportions, centred on the
// window's colour. Texts are drawn at that scale, not stretched. The window is the page's size
// at the page's zoom; maximised or full screen (F11) it fills the screen. At the page's own size
// the page is the window's one control, as it is; the scene that draws it at a scale is made the
// first time the window takes another size, and keeps it from then on.
class GameStage : public QWidget {
  Q_OBJECT

 public:
  explicit GameStage(TfrmCMain& page);
  ~GameStage() override;

  // The page's drawing scale, 1 at its own size.
  qreal PageScale() const;
  QWidget* Page() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab is one of the game's keys, which opens the backpack; it does not move the focus first.
  bool focusNextPrevChild(bool next) override;

 private:
  class Scaled;

  void ShowZoom();
  // The largest zoom, in percent, at which the window fits the screen's free room.
  int LargestZoom() const;
  void ShowFullScreen(bool on);
  // The page as it is at its own size, and in the scene at any other.
  void FitPage();
  // A key that reaches the window itself, as one does when no control of the page has the focus,
  // goes to the page.
  void PassKey(QKeyEvent* event);

  TfrmCMain& page_;
  // Null until the page is first drawn at a scale.
  std::unique_ptr<Scaled> scaled_;
  bool closing_ = false;
  bool passingKey_ = false;
  // Where the page was on the screen before it filled it, to go back to.
  std::optional<QPoint> placeBeforeFullScreen_;
  // The window manager's frame the window was last fitted to the screen with: none until it has
  // framed the window, which it does only after the window is shown.
  QSize fittedFrame_;
};
