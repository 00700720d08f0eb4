#include <gtest/gtest.h>

#include <QGuiApplication>

// The checker measures texts with fonts, which exist only with an application object.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
