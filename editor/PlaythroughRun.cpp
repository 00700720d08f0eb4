#include "editor/PlaythroughRun.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <utility>

#include "platform/Error.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"

PlaythroughRun::PlaythroughRun(const GameFolder& folder, QObject* parent)
    : QObject(parent), folder_(folder) {
  progress_.setInterval(kProgressInterval);
  connect(&progress_, &QTimer::timeout, this, [this] { Q_EMIT Progress(); });
  ConnectHandler(&running_, &QFutureWatcher<Result>::finished, this, &PlaythroughRun::Finished);
}

PlaythroughRun::~PlaythroughRun() {
  stop_.request_stop();
  running_.waitForFinished();
}

void PlaythroughRun::Start(std::int32_t count) {
  Stop();
  counts_.reset();
  // The game's texts go into the program's tables here, on the thread that owns them, once the
  // threads of a run stopped, which read them, have ended: between two answers, at once.
  running_.waitForFinished();
  auto plays = std::make_shared<const CampaignPlays>(folder_);
  stop_ = std::stop_source();
  played_ = std::make_shared<std::atomic<std::int64_t>>(0);
  total_ = count;
  pending_ = true;
  PlayOptions options;
  options.count = count;
  running_.setFuture(QtConcurrent::run(
      [generation = ++generation_, plays, options, stop = stop_.get_token(), played = played_] {
        Result result;
        result.generation = generation;
        try {
          result.counts = plays->Play(options, stop, [&](std::int64_t n) { played->store(n); });
        } catch (const std::exception& e) {
          result.error = e.what();
        }
        return result;
      }));
  progress_.start();
  Q_EMIT Changed();
}

void PlaythroughRun::Stop() {
  stop_.request_stop();
  ++generation_;
  pending_ = false;
  progress_.stop();
}

void PlaythroughRun::Cancel() {
  if (!Running()) return;
  Stop();
  Q_EMIT Changed();
}

void PlaythroughRun::Drop() {
  if (!Running() && !counts_) return;
  Stop();
  counts_.reset();
  Q_EMIT Changed();
}

void PlaythroughRun::Settle() {
  if (!pending_) return;
  running_.waitForFinished();
  Finished();
}

// The watcher tells of a run that Settle has already taken, or one stopped since.
void PlaythroughRun::Finished() {
  if (running_.future().resultCount() == 0) return;
  Result result = running_.result();
  if (result.generation != generation_ || !pending_) return;
  pending_ = false;
  progress_.stop();
  if (result.counts) counts_ = std::make_shared<const PlayCounts>(std::move(*result.counts));
  Q_EMIT Changed();
  if (!result.error.empty()) throw Error(result.error);
}
