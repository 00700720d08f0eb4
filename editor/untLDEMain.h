#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/CampaignMap.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleSearch.h"
#include "platform/GameFolder.h"
#include "ui_untLDEMain.h"

class CampaignDocument;
class CampaignMapView;
class CampaignPanel;
class ModuleChecks;
class ModuleFiles;
class PlaythroughDock;
class ProblemsList;
class QDockWidget;
class QLabel;
class QTabWidget;
class QMenu;
class StoryMapView;
class TfrmLDEFix;
class QTreeView;
class QUndoGroup;
class FoundPlaces;
class TfrmFind;
class TfrmLDETest;
class TfrmModProperties;

// The adventure editor's window: a module document's lines in a table, with the commands that
// create, open, save, change, undo and test modules. In the program it is created hidden when
// first needed and shows the program's document, whose table the game loads each adventure into.
class TfrmLDEMain : public QMainWindow, public Ui::TfrmLDEMain {
  Q_OBJECT
  Q_PROPERTY(int MouseCol MEMBER MouseCol)
  Q_PROPERTY(int MouseRow MEMBER MouseRow)
  Q_PROPERTY(int EditRow MEMBER EditRow)
  Q_PROPERTY(bool Modified READ Modified)
  // The modules opened last, the latest first: their paths.
  Q_PROPERTY(QVariantList Recent READ Recent)

 public:
  // The document must outlive the window.
  explicit TfrmLDEMain(ModuleDocument& document, QWidget* parent = nullptr);
  ~TfrmLDEMain() override;

  std::int32_t MouseCol = 0;
  std::int32_t MouseRow = 0;
  std::int32_t EditRow = 0;

  ModuleDocument& Document() const { return document_; }
  // The game folder the editor reads the campaign from, fixed when the window is made.
  const GameFolder& Folder() const { return folder_; }
  // The module has changes that were not saved.
  bool Modified() const;

  // The table's pop-up menu; a designer file cannot give a main window a menu of its own.
  QMenu* PopupMenu1;
  // The three panels of the status bar; the middle one shows the hints.
  std::array<QLabel*, 3> StatusPanels{};
  // The story map of the open module and the checker's findings, each in a dock of its own.
  QDockWidget* MapDock;
  // The dock's two maps: the open module's (Карта) and the campaign's (Кампания).
  QTabWidget* MapTabs;
  StoryMapView* Map;
  CampaignMapView* CampaignMap;
  QDockWidget* ProblemsDock;
  ProblemsList* Problems;
  // The checks of the module as it stands, whose findings the dock, the map and the status bar
  // show.
  ModuleChecks* Checks;
  // The campaign script, edited in its own dock with a history of its own.
  CampaignDocument* CampaignScript;
  QDockWidget* CampaignDock;
  CampaignPanel* Campaign;
  QAction* actCampaignUndo;
  QAction* actCampaignRedo;
  // The module's and the campaign's histories, which Undo and Redo follow.
  QUndoGroup* Histories;
  // New, Open, Save, the modules opened last and the recovery of unsaved changes.
  ModuleFiles* Files;
  // The places the last search found.
  QDockWidget* FoundDock;
  QTreeView* Found;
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
  void CampaignChangedElsewhere();
  void actAddLineExecute();
  void actUndoExecute();
  void actRedoExecute();
  // Edit and Enter act on the selected row, and on nothing when none is.
  void actEditExecute();
  void SGDblClick();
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
  // The latest findings in the dock, on the map and counted in the status bar's third panel.
  void ShowFindings();
  // Row selected in the table and scrolled to, as a click on the map or a finding makes it.
  void SelectRow(int row);
  void MapRowDoubleClicked(int row);
  void actShowCampaignExecute(bool shown);
  // The open module's line, "*" and its name, at the end of the script.
  void actAddToCampaignExecute();
  void actCampaignUpExecute();
  void actCampaignDownExecute();
  void actCampaignRemoveExecute();
  // A double click on a line of the script or on a module outside the campaign opens its module,
  // after the question about unsaved changes.
  void CampaignLineChosen(int line);
  void CampaignUnusedChosen(int index);
  // The script and the modules with what the checks found of them.
  void ShowCampaign();
  // The find window, with the focus on the text to find or on its replacement.
  void actFindExecute();
  void actReplaceExecute();
  void FindAllClick();
  // In the open module as one step of its history; in all modules after a question, each other
  // module saved at once.
  void ReplaceAllClick();
  // The other modules the last replace in all modules wrote given back their bytes, those that
  // nobody changed since; the others are named. The open module's replace goes with them while
  // it is the last step of its history.
  void actUndoReplaceAllExecute();
  // A place found: its module opened when it is another, after the question about unsaved
  // changes, and its row selected.
  void FoundChosen(int index);
  TfrmFind& FindWindow();
  const std::vector<module_search::Place>& FoundPlaces() const;
  void actModPropertiesExecute();
  void actSaveUpdate();
  void actModPropertiesUpdate();
  void actHelpExecute();
  void actAboutExecute();
  void actQuitExecute();
  // The row operations on the rows selected, each one step, the rows it moved or made selected
  // after; Insert line and Paste work above the row selected, or at the end when none is.
  void actUpExecute();
  void actDnExecute();
  void actInsertLineExecute();
  // Asks first when another line jumps to a row to be deleted.
  void actDeleteLinesExecute();
  void actDuplicateExecute();
  void actCopyExecute();
  void actCutExecute();
  // Text that is not rows is refused with a word in the status bar.
  void actPasteExecute();
  // Opens the module the selected row's adventure jump names, and Back the module and row a jump
  // was followed from, as many steps back as were followed.
  void actFollowJumpExecute();
  void actBackExecute();
  void FollowModule(const std::string& name);
  // The jumping module of the campaign map's arrow, opened at its row.
  void FollowJumpAt(const std::string& module, int row);
  // The campaign map drawn again from the campaign's findings; Show only when its tab is seen.
  void ShowCampaignMap();
  void DrawCampaignMap();
  // The rows selected, in one run; none when no row is.
  std::optional<ModuleDocument::Span> SelectedSpan() const;
  void SelectRows(ModuleDocument::Span rows);
  void SGDiv();
  void FormResize();
  void HCResize();
  void HCSectionResize(int index);

  // The idle refresh of the actions' states, which the toolkit runs when the program is idle and
  // the window is shown.
  void UpdateActions();

  // The module properties dialog, made the first time Module properties needs it.
  TfrmModProperties& ModProperties();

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
  // The places in the open module, and with AllModules in the others, the last find of them kept.
  std::vector<module_search::Place> FindPlaces(bool allModules);
  // The places in the open module as its table stands.
  std::vector<module_search::Place> PlacesInOpen() const;
  // The find window's text in the modules besides the open one, the places of the files read
  // added to Places; each file Earlier keeps as it was is taken from it.
  module_search::Found FoundInOthers(std::vector<module_search::Place>& places,
                                     module_search::Found earlier = {}) const;
  // cp1251: the open module's name in the places found.
  std::string OpenModuleName() const;
  bool ReplaceInOtherModules(std::vector<module_search::Place>& left);
  void KeepReplaced(std::vector<module_search::Written> written);
  std::string ModuleName(const std::filesystem::path& file) const;
  // «a», «b»
  std::string NamesOf(const std::vector<module_search::Written>& written) const;
  void ShowPlaces(std::vector<module_search::Place> places);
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
  void ShowHiddenLines();
  std::string HiddenLinesNote() const;
  void ForgetFindings();
  void EditSelectedRow();
  void UpdateRowActions();
  // The module the selected row's adventure jump names, if it has one.
  std::optional<std::string> JumpModule() const;
  // False, with a message, when Added rows more would make more than a module holds.
  bool RoomFor(std::int32_t added);
  void Select(const std::optional<ModuleDocument::Span>& made);
  bool MayDelete(ModuleDocument::Span rows);
  // The rows onto the system clipboard, as text.
  void CopyRows(ModuleDocument::Span rows) const;

  // The language of the game's modules, as settings.ini says now.
  std::string Language() const;

  ModuleDocument& document_;
  const GameFolder folder_;
  TfrmLDETest* frmLDETest = nullptr;
  TfrmLDEFix* frmLDEFix = nullptr;
  TfrmFind* frmFind = nullptr;
  ::FoundPlaces* places_ = nullptr;
  // The window has been painted once: from then on, showing it turns the checks on.
  bool painted_ = false;
  // What the last replace in all modules wrote into the other modules' files.
  std::vector<module_search::Written> replaced_;
  // The last find in the modules besides the open one.
  module_search::Found found_;
  bool openReplaceOnTop_ = false;
  TfrmModProperties* modProperties_ = nullptr;
  // Where each jump followed came from: the module's file and the row selected.
  std::vector<std::pair<std::filesystem::path, int>> backSteps_;
  // The campaign map as read from its files, and the stamp of the files it was read from.
  campaign_map::Graph campaignRead_;
  std::string campaignStamp_;
};

// The program's editor window, from its creation to the end of the program.
extern TfrmLDEMain* frmLDEMain;

// The editor window, created hidden the first time anything needs it: the game needs its table
// only from the first module on, so that start-up does not wait for a window nobody sees.
TfrmLDEMain& EditorWindow();
