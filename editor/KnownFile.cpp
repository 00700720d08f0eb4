/*
 * Remembers a document's file by path and identity, and signals when the disk comes to hold
 * something else. Know sets both and restarts the watcher; events of the file or of its folder,
 * and LookAgain, end in DiskEvent, which compares the identity on disk with the one known and the
 * one last announced.
 */
#include "editor/KnownFile.h"

#include <QFile>

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

QString WatchedName(const fs::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

fs::path FolderOf(const fs::path& file) {
  // A bare file name has no parent path, so the current folder is watched for it.
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

KnownFile::KnownFile(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &KnownFile::DiskEvent);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &KnownFile::DiskEvent);
}

void KnownFile::Know(fs::path path, const files::Identity& identity) {
  path_ = std::move(path);
  identity_ = identity;
  announced_ = identity;
  Watch();
}

bool KnownFile::ChangedOnDisk() const {
  return !path_.empty() && files::IdentityOf(path_) != identity_;
}

std::optional<files::Identity> KnownFile::Expected(Overwrite overwrite) const {
  if (overwrite == Overwrite::kAnyway) return std::nullopt;
  return identity_;
}

void KnownFile::LookAgain() {
  DiskEvent();
}

// The folder too: a save by rename puts a new file in the old one's place, which the watcher of
// the old one then no longer follows.
void KnownFile::Watch() {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (path_.empty()) return;
  watcher_.addPath(WatchedName(FolderOf(path_)));
  std::error_code error;
  if (fs::exists(path_, error)) watcher_.addPath(WatchedName(path_));
}

void KnownFile::DiskEvent() {
  if (path_.empty()) return;
  const QString file = WatchedName(path_);
  std::error_code error;
  // Follows the file again after a replacement or a late creation, which the folder's event brings
  // here.
  if (!watcher_.files().contains(file) && fs::exists(path_, error)) watcher_.addPath(file);
  const files::Identity now = files::IdentityOf(path_);
  // With A known, a change to B is told once; later events that still find B, such as those of
  // other files in the folder, stay silent, and a change to C is told anew. The document's own
  // save is silent once Know has its identity.
  if (!now.exists || now == identity_ || now == announced_) return;
  announced_ = now;
  Q_EMIT ChangedElsewhere();
}
