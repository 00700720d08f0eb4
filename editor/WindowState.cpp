#include "editor/WindowState.h"

#include <QFile>
#include <QMainWindow>
#include <QSettings>

#include "editor/RecentModules.h"

namespace window_state {
namespace {

// A layout of another set of docks, or of another arrangement of them, is not restored; raised
// when the docks change.
constexpr int kLayoutVersion = 2;

const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kState = QStringLiteral("Window/State");

}  // namespace

void Keep(const QMainWindow& window) {
  QSettings settings(QFile::decodeName(recent_modules::SettingsFile().c_str()),
                     QSettings::IniFormat);
  settings.setValue(kGeometry, window.saveGeometry());
  settings.setValue(kState, window.saveState(kLayoutVersion));
}

void Restore(QMainWindow& window) {
  const QSettings settings(QFile::decodeName(recent_modules::SettingsFile().c_str()),
                           QSettings::IniFormat);
  const QByteArray geometry = settings.value(kGeometry).toByteArray();
  if (!geometry.isEmpty()) window.restoreGeometry(geometry);
  const QByteArray state = settings.value(kState).toByteArray();
  if (!state.isEmpty()) window.restoreState(state, kLayoutVersion);
}

}  // namespace window_state
