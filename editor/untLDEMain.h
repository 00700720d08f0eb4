#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/ModuleDocument.h"
#include "platform/GameFolder.h"
#include "ui_untLDEMain.h"

class CampaignActions;
class FindPanel;
class MapDocks;
class ModuleFiles;
class PlaythroughDock;
class QDockWidget;
class QLabel;
class QMenu;
class RowActions;
class TfrmLDEFix;
class QUndoGroup;
class TfrmLDETest;
class TfrmModProperties;

// The adventure editor's window: a module document's lines in a table, with the commands that
// create, open, save, change, undo and test modules. In the program it is created hidden when
// first needed and shows the program's document, whose table the game loads each adventure into.
class TfrmLDEMain : public QMainWindow, public Ui::TfrmLDEMain {
  Q_OBJECT
  Q_PROPERTY(int MouseCol MEMBER MouseCol)
  Q_PROPERTY(int MouseRow MEMBER MouseRow)
  Q_PROPERTY(bool Modified READ Modified)
  // The modules opened last, the latest first: their paths.
  Q_PROPERTY(QVariantList Recent READ Recent)

 public:
  // Its object name, by which scripts of the driver find it before it is made.
  static constexpr const char* kFormName = "frmLDEMain";

  // The document must outlive the window.
  explicit TfrmLDEMain(ModuleDocument& document, QWidget* parent = nullptr);
  ~TfrmLDEMain() override;

  // The table's cell last under the pointer; -1 and -1 when it was over no cell.
  std::int32_t MouseCol = 0;
  std::int32_t MouseRow = 0;

  ModuleDocument& Document() const { return document_; }
  // The game folder the editor reads the campaign from, fixed when the window is made.
  const GameFolder& Folder() const { return folder_; }
  // The module has changes that were not saved.
  bool Modified() const;

  // The table's pop-up menu; a designer file cannot give a main window a menu of its own.
  QMenu* PopupMenu1;
  // The three panels of the status bar; the middle one shows the hints.
  std::array<QLabel*, 3> StatusPanels{};
  // The story map of the open module and the checker's findings, each in a dock of its own, and
  // the checks that feed them: the docks' parts are reached through it.
  MapDocks* Docks;
  // The campaign script, edited in its own dock with a history of its own.
  CampaignActions* Campaigns;
  // The module's and the campaign's histories, which Undo and Redo follow.
  QUndoGroup* Histories;
  // New, Open, Save, the modules opened last and the recovery of unsaved changes.
  ModuleFiles* Files;
  // The commands on the table's rows and the jumps followed from them.
  RowActions* Rows;
  // Find and replace, with the places found in a dock.
  FindPanel* Search;
  // Прогнать N игр: random playthroughs of the campaign, whose counts colour both maps.
  PlaythroughDock* Playthroughs;

  // Set when the editor is the program, as skaz-editor is: closing the window then ends the
  // program, after asking what to do with unsaved changes. Otherwise closing only hides it.
  bool EndsProgram = false;

  void FormCreate();
  void UpdateTitle();
  void ShowHint(const QString& hint);
  QVariantList Recent() const;
  // Another program changed the module's file: the author chooses between loading it again and
  // keeping the table.
  void ModuleChangedElsewhere();
  void actUndoExecute();
  void actRedoExecute();
  // Edit and Enter act on the selected row, and on nothing when none is.
  void actEditExecute();
  // The line editor on Row, from 0; on none for -1. A double click in the table opens it on the
  // row under the pointer.
  void EditLine(std::int32_t row);
  void SGKeyPress(int key);
  void SGMouseMove(QPoint position);
  void actTestDialogExecute();
  void actTestFromHereExecute();
  // The test dialog on Row, from 0; a Note after its title says why it starts there.
  void RunTest(std::int32_t row = 0, const QString& note = {});
  void actCheckExecute();
  void actShowMapExecute(bool shown);
  void actSaveMapExecute();
  // The campaign checker over the game folder now, and the open module from its rows.
  void RunChecks();
  void actModPropertiesExecute();
  void actSaveUpdate();
  void actModPropertiesUpdate();
  void actHelpExecute();
  void actAboutExecute();
  void actQuitExecute();
  // The campaign map drawn again now, seen or not.
  void DrawCampaignMap();
  void SGDiv();
  void FormResize();
  void HCResize();
  void HCSectionResize(int index);

  // The idle refresh of the actions' states, which the toolkit runs when the program is idle and
  // the window is shown.
  void UpdateActions();

  // The module properties dialog, made the first time Module properties needs it.
  TfrmModProperties& ModProperties();
  // The contents of the docks not yet shown, made now; hidden, they stay hidden.
  void MakeDockContents();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpActions();
  void SetUpHeaderAndTable();
  void SetUpStatusBar();
  void SetUpRowShortcuts();
  void SetUpDocks();
  void SetUpCampaign();
  void SetUpFind();
  void SetUpPlaythroughs();
  void GroupBottomDocks();
  void MapDockVisibilityChanged(bool visible);
  void FollowFocus(QWidget* now);
  void KeepMapShare();
  // The module as it stands: its title, and the focus in the table.
  void ShowTable();
  // The module's title and its properties, and the focus in the table.
  void ShowOpenModule();
  // The open module's properties, shown in their dialog.
  void ShowProperties(TfrmModProperties& properties);
  void SetUpFiles();
  void SetUpRows();
  void EditSelectedRow();

  // The language of the game's modules, as settings.ini says now.
  std::string Language() const;

  ModuleDocument& document_;
  const GameFolder folder_;
  TfrmLDETest* frmLDETest = nullptr;
  TfrmLDEFix* frmLDEFix = nullptr;
  // The window has been painted once: from then on, showing it turns the checks on.
  bool painted_ = false;
  TfrmModProperties* modProperties_ = nullptr;
};

// The program's editor window, from its creation to the end of the program.
extern TfrmLDEMain* frmLDEMain;

// The editor window, created hidden the first time anything needs it: the game needs its table
// only from the first module on, so that start-up does not wait for a window nobody sees.
TfrmLDEMain& EditorWindow();
