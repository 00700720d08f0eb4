#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/FontSubstitutes.h"

// Widget tests need an application object; they run on the offscreen platform.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  command_line::EnsureRuntimeFolder();
  TApplication app(argc, argv);
  InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
