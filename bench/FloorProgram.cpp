// The floors of the start-up benchmark. By default a bare 804 x 506 Qt window with as many labels
// and frames as the game's main menu, and nothing else; with the argument "plain", the plainest
// window Qt shows: 804 x 506 with one label in the default font, to tell what the menu's labels
// and frames cost from what any Qt window costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "bench/FirstPaint.h"

int main(int argc, char** argv) {
  const bool plain = argc > 1 && std::strcmp(argv[1], "plain") == 0;
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(804, 506);
  if (plain) {
    auto* text = new QLabel(QStringLiteral("Новая игра"), &window);
    text->setGeometry(450, 64, 300, 25);
    ReportFirstPaint(text);
    window.show();
    return QApplication::exec();
  }
  QWidget* menu = nullptr;
  for (int frame = 0; frame < 5; ++frame) {
    auto* panel = new QWidget(&window);
    panel->setGeometry(3, 3, 798, 500);
    if (frame == 0) menu = panel;
  }
  for (int label = 0; label < 13; ++label) {
    auto* text = new QLabel(QStringLiteral("Новая игра"), menu);
    text->setGeometry(450, 64 + label * 28, 300, 25);
  }
  ReportFirstPaint(menu);
  window.show();
  return QApplication::exec();
}
