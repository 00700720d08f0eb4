#pragma once

#include <QApplication>
#include <string>

// The application object: the toolkit's message loop with the error boundary as its last line of
// defence, and the program-wide title (the name on the taskbar, which the editor's title also
// shows). The title is kept here rather than as Qt's display name, which Qt would append to every
// window caption.
class TApplication : public QApplication {
  Q_OBJECT
  Q_PROPERTY(std::string Title MEMBER Title)

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  std::string Title;  // cp1251
};

TApplication* Application();

// The families the forms name, mapped to free fonts with Cyrillic letters so that the game looks
// the same on every machine.
void InstallFontSubstitutes();
