#include "platform/Application.h"

#include <QWidget>

#include "platform/ErrorBoundary.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The forms' stored pictures live in a static library, whose resources must be asked for.
  Q_INIT_RESOURCE(forms);
  setObjectName(QStringLiteral("Application"));
}

// The forms go before the application object they need, the last adopted first.
TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Adopt(std::unique_ptr<QWidget> form) {
  forms_.push_back(std::move(form));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

TApplication* Application() {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}
