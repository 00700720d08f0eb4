#include "widgets/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include "platform/ErrorBoundary.h"
#include "widgets/LazyPictures.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The forms' stored pictures live in a static library, whose resources must be asked for.
  Q_INIT_RESOURCE(forms);
  setObjectName(QStringLiteral("Application"));
  setStyle(new LazyExtensionPictures(style()->name()));
  LoadToolkitTranslation();
  installEventFilter(&strayKeys_);
}

// The program speaks Russian, and so do Qt's own dialogs, buttons and context menus, from the
// translations the system installs with Qt (without them they stay in English), and the dates and
// sizes of the file dialogs.
void TApplication::LoadToolkitTranslation() {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  QLocale::setDefault(russian);
  auto translation = std::make_unique<QTranslator>(this);
  if (translation->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translation.release());
  }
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
