#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "check/CampaignMap.h"
#include "check/Findings.h"
#include "editor/StoryMapModel.h"

class CampaignActions;
class CampaignMapView;
class GameFolder;
class ModuleChecks;
class ModuleDocument;
class ModuleGrid;
class PlaythroughRun;
class ProblemsList;
class QDockWidget;
class QLabel;
class QMainWindow;
class QTabWidget;
class StoryMapView;

// The story map of the open module and the campaign's, in one dock, and the checker's findings in
// another: the checks of the module as it stands feed both, and a row chosen on either is selected
// in the table.
class MapDocks : public QObject {
  Q_OBJECT

 public:
  // The status bar's panels: the hints, and the count of the open module's errors and warnings.
  struct Panels {
    QLabel& hint;
    QLabel& counts;
  };

  // The document, the folder, the table and the panels must outlive the docks, which are made in
  // the window.
  MapDocks(ModuleDocument& document, const GameFolder& folder, ModuleGrid& table, Panels panels,
           QMainWindow& window);

  // The campaign whose script and playthroughs the maps show, made after the docks; both must
  // outlive them.
  void Attach(CampaignActions& campaign, const PlaythroughRun& playthroughs);

  QDockWidget* MapDock;
  // The dock's two maps: the open module's (Карта) and the campaign's (Кампания).
  QTabWidget* MapTabs;
  StoryMapView* Map;
  CampaignMapView* CampaignMap;
  QDockWidget* ProblemsDock;
  // The findings' list, made when its dock is first shown or when asked for.
  ProblemsList& Problems();
  // The checks of the module as it stands, whose findings the dock, the map and the status bar
  // show.
  ModuleChecks* Checks;

  // The latest findings in the dock, on the map and counted in the status bar.
  void ShowFindings();
  // The lines of the module past what the editor shows, said in the status bar and the findings.
  void ShowHiddenLines();
  // The next check or save finds the new module's findings.
  void ForgetFindings();
  // Row selected in the table and scrolled to, as a click on the map or a finding makes it.
  void SelectRow(int row);
  // The script and the modules with what the checks found of them.
  void ShowCampaign();
  // The campaign map drawn again from the campaign's findings; Show only when its tab is seen.
  void ShowCampaignMap();
  void DrawCampaignMap();
  // The module's map, as it stands once laid out, into an SVG or PNG file the author chooses.
  void SaveMap();
  // What the checks found of the campaign and of the open module as it stands.
  std::vector<check::Finding> AllFindings() const;

 Q_SIGNALS:
  // A row double-clicked on the map, for the line editor.
  void RowOpened(int row);

 private:
  void SetUpMapDock(QMainWindow& window);
  void SetUpProblemsDock(QMainWindow& window);
  // Findings kept as the findings shown, on the list once there is one.
  void ShowOnList(std::vector<story_map::RowFinding> findings);
  void MapRowDoubleClicked(int row);
  std::string HiddenLinesNote() const;
  // The open module is played by no script line, or is the campaign's last.
  bool OpenModuleUnplayed(const std::string& file) const;
  bool OpenModulePlaysLast() const;

  ModuleDocument& document_;
  const GameFolder& folder_;
  ModuleGrid& table_;
  Panels panels_;
  ProblemsList* problems_ = nullptr;
  // The findings as the list shows them: the open module's by their rows, then the others.
  std::vector<story_map::RowFinding> findings_;
  CampaignActions* campaign_ = nullptr;
  const PlaythroughRun* playthroughs_ = nullptr;
  // The campaign map as read from its files, and the stamp of the files it was read from.
  campaign_map::Graph campaignRead_;
  std::string campaignStamp_;
};
