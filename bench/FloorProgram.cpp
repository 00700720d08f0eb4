// The floor of the start-up benchmark: a bare 804 x 506 Qt window with as many labels and frames
// as the game's main menu, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/FirstPaint.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(804, 506);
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
