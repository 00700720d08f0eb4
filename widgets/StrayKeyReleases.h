#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <map>

// The game acts on a key when it is let go. A key that went down in another window, such as the
// Enter or Esc that answered a question and closed it on the press, comes up in the window below:
// that release is dropped, so that it does not act there too.
class StrayKeyReleases : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<int, QPointer<QWindow>> pressedIn_;  // by key: the window it last went down in
};
