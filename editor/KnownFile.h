#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>
#include <optional>

#include "platform/Files.h"

// Whether a save writes over a change another program made since the file was last read or
// written.
enum class Overwrite { kIfUnchanged, kAnyway };

// The file a document was read from and saves to, as the document last read or wrote it, and
// followed for the changes another program makes to it.
class KnownFile : public QObject {
  Q_OBJECT

 public:
  explicit KnownFile(QObject* parent = nullptr);

  // Path, as of Identity (that of none for a file not there yet); an empty path follows nothing.
  void Know(std::filesystem::path path, const files::Identity& identity);
  const std::filesystem::path& Path() const { return path_; }
  const files::Identity& Identity() const { return identity_; }
  // True when the file is no longer what the document last read or wrote.
  bool ChangedOnDisk() const;
  // What a save expects to find at Path: the file known, or with kAnyway anything at all.
  std::optional<files::Identity> Expected(Overwrite overwrite) const;
  // Tells of a change made while the file was not followed, as of one made while it was.
  void LookAgain();

 Q_SIGNALS:
  // Another program changed the file: told once for each content it is given. A file removed is
  // not told of, since there is nothing to load, and the next save asks before it writes anew.
  void ChangedElsewhere();

 private:
  void Watch();
  void DiskEvent();

  std::filesystem::path path_;
  files::Identity identity_;
  files::Identity announced_;  // the last content ChangedElsewhere told of
  QFileSystemWatcher watcher_;
};
