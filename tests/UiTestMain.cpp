#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/RecentModules.h"
#include "graphics/FontSubstitutes.h"
#include "platform/CommandLine.h"
#include "widgets/Application.h"

namespace {

// What the editor and the game keep for the user goes to folders of this run's own, emptied
// before each test: a test that keeps the window's docks for the next start leaves them to no
// other, whatever order the tests run in. The folders keep their paths, since the spelling
// dictionary takes its user's file once a run.
class FreshUserFolders : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshUserFolders(const QString& home) {
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
      const QByteArray folder =
          QFile::encodeName(home + QLatin1Char('/') + QLatin1String(variable));
      qputenv(variable, folder);
      folders_.emplace_back(folder.toStdString());
    }
  }

  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    recent_modules::Flush();
    for (const std::filesystem::path& folder : folders_) std::filesystem::remove_all(folder);
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace

// Widget tests need an application object; they run on the offscreen platform, with a desktop's
// screen rather than its own 800 x 800, on which a zoomed game window would not fit.
int main(int argc, char** argv) {
  QTemporaryFile screens;
  if (!screens.open()) return 1;
  screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  const QTemporaryDir home;
  if (!home.isValid()) return 1;
  auto folders = std::make_unique<FreshUserFolders>(home.path());
  command_line::EnsureRuntimeFolder();
  TApplication app(argc, argv);
  InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(folders.release());
  return RUN_ALL_TESTS();
}
