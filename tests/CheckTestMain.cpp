#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/CommandLine.h"

// The checker measures texts with fonts, which exist only with an application object.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  command_line::EnsureRuntimeFolder();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
