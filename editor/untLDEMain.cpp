#include "editor/untLDEMain.h"

#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/FontHeights.h"
#include "platform/Paths.h"

TfrmLDEMain* frmLDEMain = nullptr;
std::filesystem::path ModuleFileName;

TfrmLDEMain::TfrmLDEMain(QWidget* parent) : QMainWindow(parent) {
  setupUi(this);
  setObjectName(QStringLiteral("frmLDEMain"));
  setCentralWidget(SG);
  ApplyFontHeights(this);
  frmLDEMain = this;
  FormCreate();
}

TfrmLDEMain::~TfrmLDEMain() {
  if (frmLDEMain == this) frmLDEMain = nullptr;
}

TfrmLDEMain& EditorWindow() {
  if (frmLDEMain == nullptr) Application()->Adopt(std::make_unique<TfrmLDEMain>());
  return *frmLDEMain;
}

void TfrmLDEMain::FormCreate() {
  Modified = false;
  ModuleFileName.clear();
  UpdateTitle();
}

void TfrmLDEMain::UpdateTitle() {
  std::string caption = Application()->Title;
  if (!ModuleFileName.empty()) caption += " - " + paths::Display(ModuleFileName.filename());
  setWindowTitle(cp1251::ToUnicode(caption));
}

void TfrmLDEMain::actNewExecute() {
  SG->Table().Clear();
  ModuleFileName.clear();
  Modified = false;
  UpdateTitle();
}
