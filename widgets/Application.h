#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "widgets/StrayKeyReleases.h"

// The application object: the toolkit's message loop with the error boundary as its last line of
// defence, and the program-wide title (the name on the taskbar, which the editor's title also
// shows). The title is kept here rather than as Qt's display name, which Qt would append to every
// window caption.
class TApplication : public QApplication {
  Q_OBJECT
  Q_PROPERTY(std::string Title MEMBER Title)

 public:
  TApplication(int& argc, char** argv);

  ~TApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;

  // Keeps Form until the program ends, as the toolkit's application owns the forms it creates.
  void Adopt(std::unique_ptr<QWidget> form);

  std::string Title;  // cp1251

 private:
  void LoadToolkitTranslation();

  std::vector<std::unique_ptr<QWidget>> forms_;
  StrayKeyReleases strayKeys_;
};

TApplication* Application();
