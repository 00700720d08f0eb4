// The adventure editor as skaz-editor starts, on MODULE when one is given, up to the moment its
// window's first paint has finished: then it says so on standard output and ends. The start-up
// benchmark times it from the outside.
#include <filesystem>

#include "bench/FirstPaint.h"
#include "editor/untLDEMain.h"
#include "graphics/FontSubstitutes.h"
#include "tools/program/Program.h"
#include "widgets/Application.h"
#include "widgets/QtServices.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  InstallFontSubstitutes();
  QtServices desktop;
  InstallServices(&desktop);
  const std::filesystem::path module = argc > 1 ? std::filesystem::path(argv[1]) : "";
  const ProgramWindows windows = CreateProgramWindows(ProgramKind::kEditor, module);
  ReportFirstPaint(&EditorWindow());
  const int code = TApplication::exec();
  InstallServices(nullptr);
  return code;
}
