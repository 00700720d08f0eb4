#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "graphics/FontSubstitutes.h"
#include "platform/CommandLine.h"
#include "widgets/Application.h"

// Widget tests need an application object; they run on the offscreen platform, with a desktop's
// screen rather than its own 800 x 800, on which a zoomed game window would not fit.
int main(int argc, char** argv) {
  QTemporaryFile screens;
  if (!screens.open()) return 1;
  screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  // What the editor and the game keep for the user goes to folders of this run's own.
  const QTemporaryDir home;
  if (!home.isValid()) return 1;
  for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    qputenv(folder, QFile::encodeName(home.filePath(QString::fromLatin1(folder))));
  }
  command_line::EnsureRuntimeFolder();
  TApplication app(argc, argv);
  InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
