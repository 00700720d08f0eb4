#include "editor/ModuleChecks.h"

#include <QtConcurrent/QtConcurrentRun>
#include <filesystem>
#include <utility>

#include "check/Checker.h"
#include "editor/ModuleDocument.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"

std::string CheckerName(const GameFolder& game, const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(game.Root(), error);
  const std::filesystem::path full = std::filesystem::weakly_canonical(file, error);
  return cp1251::FromUnicode(
      QString::fromStdString(full.lexically_relative(folder).generic_string()));
}

ModuleChecks::ModuleChecks(ModuleDocument& document, const GameFolder& folder, QObject* parent)
    : QObject(parent), document_(document), folder_(folder) {
  // A zero timer fires once the events queued are handled: the steps of one command, or of one
  // burst of input, are checked once, and no later than the frame they are shown in.
  pending_.setSingleShot(true);
  pending_.setInterval(0);
  ConnectHandler(&pending_, &QTimer::timeout, this, &ModuleChecks::RunPending);
  ConnectHandler(&running_, &QFutureWatcher<Result>::finished, this, &ModuleChecks::Finished);
  ConnectHandler(&document_.History(), &QUndoStack::indexChanged, this, &ModuleChecks::PendChange);
  ConnectHandler(&document_, &ModuleDocument::Reset, this, &ModuleChecks::PendOtherModule);
  ConnectHandler(&document_, &ModuleDocument::FileChanged, this, &ModuleChecks::PendOtherModule);
}

ModuleChecks::~ModuleChecks() {
  running_.waitForFinished();
}

void ModuleChecks::SetOn(bool on) {
  on_ = on;
  if (on_ && dirty_) pending_.start();
}

void ModuleChecks::Pend(bool campaign) {
  // A campaign request stays until a run takes it; a row edit after it does not withdraw it.
  campaignPending_ = campaignPending_ || campaign;
  dirty_ = true;
  // Starting a running timer restarts it: changes at 0 and 10 ms give one check, at 25 ms.
  if (on_) pending_.start();
}

void ModuleChecks::PendChange() {
  Pend(false);
}

void ModuleChecks::PendOtherModule() {
  Pend(true);
}

void ModuleChecks::RunPending() {
  // 100 rows are checked in place and 101 apart; with the campaign pending, the row count does not
  // matter.
  Run(document_.Table().RowCount() > kRowsCheckedApart || campaignPending_);
}

// The whole campaign grows with its modules, so it is always checked apart; a check already
// running is let finish, and this one follows it.
void ModuleChecks::CheckCampaign() {
  campaignPending_ = true;
  dirty_ = true;
  pending_.stop();
  Run(true);
}

void ModuleChecks::Settle() {
  if (dirty_) {
    pending_.stop();
    Run(false);
  }
  Collect();
}

// A check apart may be done before its thread's signal has come: it is shown here all the same.
void ModuleChecks::Collect() {
  running_.waitForFinished();
  if (running_.future().isFinished() && running_.future().resultCount() > 0) {
    Apply(running_.result());
  }
}

// The rows are taken here, as they stand; only the checking itself runs apart.
void ModuleChecks::Run(bool apart) {
  // One check at a time: the one running tells when it is done, and the changes wait for it.
  if (apart && running_.isRunning()) return;
  Collect();
  dirty_ = false;
  check::OpenModule open{document_.FileName(), document_.SavedBytes()};
  const bool campaign = std::exchange(campaignPending_, false);
  auto job = [generation = ++generation_, campaign, open = std::move(open), folder = folder_] {
    Result result;
    result.generation = generation;
    result.ofCampaign = campaign;
    result.module = check::CheckModule(folder, open);
    if (campaign) {
      const std::string name = open.file.empty() ? std::string() : CheckerName(folder, open.file);
      for (check::Finding& finding : check::CheckCampaign(folder)) {
        if (name.empty() || finding.file != name) result.campaign.push_back(std::move(finding));
      }
    }
    result.bytes = open.bytes;
    return result;
  };
  if (!apart) {
    Apply(job());
    return;
  }
  running_.setFuture(QtConcurrent::run(std::move(job)));
}

void ModuleChecks::Finished() {
  if (!running_.isCanceled()) Collect();
  if (dirty_ && on_ && !running_.isRunning()) pending_.start();
}

// What a check found of the campaign is kept unless a newer check of the campaign was shown; what
// it found of the module only when no change came after it. A result may come twice, once
// collected and once by its thread's signal: the second time it is older than what is shown.
void ModuleChecks::Apply(Result result) {
  bool shown = false;
  if (result.ofCampaign && result.generation > campaignShown_) {
    campaign_ = std::move(result.campaign);
    campaignShown_ = result.generation;
    shown = true;
  }
  if (result.generation == generation_ && !dirty_ && result.generation > moduleShown_) {
    module_ = std::move(result.module);
    bytes_ = std::move(result.bytes);
    moduleShown_ = result.generation;
    shown = true;
  }
  if (shown) Q_EMIT Checked();
}
