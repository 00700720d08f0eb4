// The game as skaz starts it, up to the moment the main menu's first paint has finished: then it
// says so on standard output and ends. The start-up benchmark times it from the outside.
#include <QTimer>
#include <cstdio>

#include "bench/FirstPaint.h"
#include "graphics/FontSubstitutes.h"
#include "shell/untCMain.h"
#include "shell/untFMenu.h"
#include "tools/game/GameProgram.h"
#include "widgets/Application.h"
#include "widgets/QtServices.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  QtServices desktop;
  InstallServices(&desktop);
  const ProgramWindows windows = CreateGameWindows();
  ReportFirstPaint(frmCMain->frmFMenu1);
  const int code = TApplication::exec();
  InstallServices(nullptr);
  return code;
}
