#include "platform/Application.h"

#include <QFont>

#include "platform/ErrorBoundary.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The forms' stored pictures live in a static library, whose resources must be asked for.
  Q_INIT_RESOURCE(forms);
  setObjectName(QStringLiteral("Application"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

TApplication* Application() {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("Georgia"),
                             {QStringLiteral("PT Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("PT Sans"), QStringLiteral("DejaVu Sans")});
}
