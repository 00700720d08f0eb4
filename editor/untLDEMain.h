#pragma once

#include <QMainWindow>
#include <filesystem>

#include "ui_untLDEMain.h"

// The adventure editor's window. It is created hidden when first needed; its grid shows the
// program's module table, the one the game loads each adventure into and reads its lines from.
class TfrmLDEMain : public QMainWindow, public Ui::TfrmLDEMain {
  Q_OBJECT
  Q_PROPERTY(bool Modified MEMBER Modified)

 public:
  explicit TfrmLDEMain(QWidget* parent = nullptr);
  ~TfrmLDEMain() override;

  bool Modified = false;

  void FormCreate();
  void UpdateTitle();
  // "Новое": an empty table of one row, and no file.
  void actNewExecute();
};

// The program's editor window, from its creation to the end of the program.
extern TfrmLDEMain* frmLDEMain;

// The editor window, created hidden the first time anything needs it: the game needs its table
// only from the first module on, so that start-up does not wait for a window nobody sees.
TfrmLDEMain& EditorWindow();

// The module file open in the editor; empty when none is.
extern std::filesystem::path ModuleFileName;
