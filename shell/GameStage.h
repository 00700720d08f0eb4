#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <optional>

class QGraphicsProxyWidget;
class TfrmCMain;

// The game window as the desktop shows it: the page of the game window, its controls at their own
// sizes, drawn at the largest scale that fits the window and keeps its proportions, centred on the
// window's colour. Texts are drawn at that scale, not stretched. The window is the page's size
// at the page's zoom; maximised or full screen (F11) it fills the screen.
class GameStage : public QGraphicsView {
  Q_OBJECT

 public:
  explicit GameStage(TfrmCMain& page);
  ~GameStage() override;

  // The page's drawing scale, 1 at its own size.
  qreal PageScale() const;
  QWidget* Page() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ShowZoom();
  // The largest zoom, in percent, at which the window fits the screen's free room.
  int LargestZoom() const;
  void ShowFullScreen(bool on);
  void FitPage();

  TfrmCMain& page_;
  QGraphicsScene scene_;
  QGraphicsProxyWidget* proxy_ = nullptr;
  bool closing_ = false;
  // Where the page was on the screen before it filled it, to go back to.
  std::optional<QPoint> placeBeforeFullScreen_;
};
