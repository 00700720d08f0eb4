#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "check/Findings.h"

class ModuleDocument;
class GameFolder;

// The checks of what is on screen. After every change of the document the open module is checked
// again from its rows, as saving them would write the file; the changes made while the events
// already queued are handled are gathered into one check, which runs as soon as they are, and a
// long module is checked apart from the user-interface thread, a check that a newer change has
// overtaken being dropped. The campaign's other files are checked from the disk, always apart,
// when another module opens, when the module is saved under a name, and when asked; what they
// find is shown when the check is done.
class ModuleChecks : public QObject {
  Q_OBJECT

 public:
  // Modules of more rows are checked apart from the user-interface thread.
  static constexpr std::int32_t kRowsCheckedApart = 100;

  // The document must outlive the checks.
  ModuleChecks(ModuleDocument& document, const GameFolder& folder, QObject* parent = nullptr);
  ~ModuleChecks() override;

  // Only while on does a change start a check, so that the game's loading of its modules into
  // the program's document, with the editor hidden, checks nothing. Turning on checks at once
  // what changed while off.
  void SetOn(bool on);
  // The campaign's files from the disk again, with the open module, apart from the user-interface
  // thread; Checked tells when the findings are there.
  void CheckCampaign();
  // Checks pending are made now and one running apart is waited for, so that what is read next
  // is what the screen is about to show.
  void Settle();

  // The open module's findings, and its file as they read it: their lines are its lines.
  const std::vector<check::Finding>& ModuleFindings() const { return module_; }
  const std::string& ModuleBytes() const { return bytes_; }
  // The findings of every other file of the campaign.
  const std::vector<check::Finding>& CampaignFindings() const { return campaign_; }

 Q_SIGNALS:
  // New findings, of the module or of the campaign.
  void Checked();

 private:
  struct Result {
    int generation = 0;
    bool ofCampaign = false;
    std::vector<check::Finding> module;
    std::vector<check::Finding> campaign;
    std::string bytes;
  };

  void Pend(bool campaign);
  void PendChange();
  void PendOtherModule();
  void RunPending();
  void Run(bool apart);
  void Finished();
  void Collect();
  void Apply(Result result);

  ModuleDocument& document_;
  const GameFolder& folder_;
  QTimer pending_;
  QFutureWatcher<Result> running_;
  bool on_ = false;
  bool dirty_ = false;
  bool campaignPending_ = false;
  int generation_ = 0;
  // The newest checks whose findings of the campaign, and of the module, are shown.
  int campaignShown_ = 0;
  int moduleShown_ = 0;
  std::vector<check::Finding> module_;
  std::vector<check::Finding> campaign_;
  std::string bytes_;
};

// The name the checks give File: from Folder, "/" separators, cp1251.
std::string CheckerName(const GameFolder& folder, const std::filesystem::path& file);
