#pragma once

#include <QDockWidget>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/Playthroughs.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class PlaythroughRun;
class TfrmLDEMain;

// What a run of playthroughs shows the author: how many to play, the progress with Отмена while
// they play, then what they met, the scale the maps are coloured by, the lines and modules no
// playthrough showed, and the playthroughs that got stuck or looped, each to be played in the test.
class PlaythroughPanel : public QWidget {
  Q_OBJECT

 public:
  explicit PlaythroughPanel(QWidget* parent = nullptr);

  QSpinBox* Count;
  QPushButton* Start;
  QProgressBar* Progress;
  QPushButton* Cancel;
  QLabel* Summary;
  QListWidget* Never;
  QListWidget* Seeds;
  QPushButton* PlaySeed;

  void ShowRunning(std::int64_t played, std::int32_t total);
  // The counts of a run that ended, or nothing counted when null; Said tells why (cancelled, or
  // dropped since the campaign changed).
  void ShowCounts(const PlayCounts* counts, const QString& said = {});
  // The playthroughs listed in Seeds, stuck ones first, with whether each looped.
  struct Listed {
    PlayCounts::Seed seed;
    bool looped = false;
  };
  const std::vector<Listed>& ListedSeeds() const { return seeds_; }

 Q_SIGNALS:
  // Item N of Seeds, to be played in the test.
  void SeedChosen(int item);

 private:
  std::vector<Listed> seeds_;
};

// The dock of the playthroughs, with the run they come from, wired to the editor window: Прогнать
// N игр saves the module first, as the test does; the counts colour both maps until the open
// module, the campaign's script or a module's name changes; a seed is played in the test dialog
// on the page it went wrong on, its module opened first. The panel is made when the dock is first
// shown, or asked for.
class PlaythroughDock : public QDockWidget {
  Q_OBJECT

 public:
  // The window must outlive the dock.
  explicit PlaythroughDock(TfrmLDEMain& window);

  PlaythroughRun* Run;
  PlaythroughPanel& Panel();

  void actPlaythroughsExecute();
  void PlaySeed(int item);
  // The counts dropped, and a run stopped: a file of the campaign was changed, as the open
  // module's edits, the script's and a replace in all modules change them.
  void CampaignChanged();

 private:
  void ShowRun();
  // The run as it stands on the panel, once there is one.
  void ShowRunOnPanel();
  void ShowProgress();
  // The counts of the run on the open module's map, by the name the campaign gives it.
  void ShowOnMap();

  TfrmLDEMain& window_;
  PlaythroughPanel* panel_ = nullptr;
  QString said_;
};
