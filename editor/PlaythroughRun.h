#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "check/Playthroughs.h"

class GameFolder;

// Random playthroughs of the campaign on the disk, played apart from the window on every core,
// and what the last run counted, kept until it is dropped because the campaign changed. A run
// tells how far it has got now and then, and stops between two answers when cancelled; a run
// cancelled, dropped or overtaken by another counts nothing.
class PlaythroughRun : public QObject {
  Q_OBJECT

 public:
  static constexpr std::int32_t kDefaultCount = 10000;
  // How often the progress of a run is told, in milliseconds.
  static constexpr int kProgressInterval = 100;

  // The folder must outlive the run.
  explicit PlaythroughRun(const GameFolder& folder, QObject* parent = nullptr);
  // Stops a run and waits for its threads.
  ~PlaythroughRun() override;
  PlaythroughRun(const PlaythroughRun&) = delete;
  PlaythroughRun& operator=(const PlaythroughRun&) = delete;

  // Count playthroughs anew, the counts of before dropped; the campaign is read here, on the
  // window's thread, and played apart.
  void Start(std::int32_t count);
  void Cancel();
  // The counts forgotten, and a run stopped: the campaign is no longer what they counted.
  void Drop();
  // A run is waited for and its counts taken, as a script reads them once the run has ended.
  void Settle();

  // A run started whose counts have not come yet; a run stopped may still be ending apart, its
  // counts to be dropped.
  bool Running() const { return pending_; }
  std::int64_t Played() const { return played_ ? played_->load() : 0; }
  std::int32_t Total() const { return total_; }
  // The counts of the last run that ended, or none.
  const std::shared_ptr<const PlayCounts>& Counts() const { return counts_; }

 Q_SIGNALS:
  // Played changed while a run goes on.
  void Progress();
  // A run started, ended or was cancelled, or the counts were dropped.
  void Changed();

 private:
  struct Result {
    int generation = 0;
    std::optional<PlayCounts> counts;
    std::string error;
  };

  void Stop();
  void Finished();

  const GameFolder& folder_;
  QFutureWatcher<Result> running_;
  QTimer progress_;
  std::stop_source stop_;
  std::shared_ptr<std::atomic<std::int64_t>> played_;
  std::int32_t total_ = 0;
  int generation_ = 0;
  // Started, with the watcher's word of its end not yet taken.
  bool pending_ = false;
  std::shared_ptr<const PlayCounts> counts_;
};
