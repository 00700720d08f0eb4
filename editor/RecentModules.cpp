#include "editor/RecentModules.h"

#include <QFile>
#include <QSettings>
#include <QThreadPool>
#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/UserFolders.h"

namespace recent_modules {
namespace {

constexpr const char* kGroup = "Recent";

QString KeyOf(std::size_t index) {
  return QStringLiteral("File") + QString::number(index + 1);
}

void Save(const std::filesystem::path& settingsFile,
          const std::vector<std::filesystem::path>& files) {
  QSettings settings(QFile::decodeName(settingsFile.c_str()), QSettings::IniFormat);
  settings.beginGroup(QString::fromLatin1(kGroup));
  settings.remove(QString());
  for (std::size_t i = 0; i < files.size(); ++i) {
    settings.setValue(KeyOf(i), QFile::decodeName(files[i].c_str()));
  }
}

// The list still to be written, and into which file. A save waits for the disk twice (the
// settings' lock file and the file itself are each synced), which the window does not wait for:
// the latest list is written apart, one write at a time, and read back from here until then.
struct Due {
  std::filesystem::path settingsFile;
  std::vector<std::filesystem::path> files;
  bool operator==(const Due&) const = default;
};

struct Writes {
  std::mutex mutex;  // guards due and scheduled
  std::optional<Due> due;
  // A write is in the pool's queue and will take the latest list when it starts, so that many
  // changes in a row hold one thread of the pool, not one each.
  bool scheduled = false;
  std::mutex writing;  // one write at a time, so that the last one written is the latest list
};

Writes& PendingWrites() {
  static Writes writes;
  return writes;
}

void WriteDue() {
  Writes& writes = PendingWrites();
  const std::lock_guard one(writes.writing);
  std::optional<Due> due;
  {
    const std::lock_guard lock(writes.mutex);
    due = writes.due;
    writes.scheduled = false;
  }
  if (!due) return;
  Save(due->settingsFile, due->files);
  const std::lock_guard lock(writes.mutex);
  if (writes.due == due) writes.due.reset();
}

// The list due for another settings file, of a configuration folder changed since, goes first.
void SaveApart(std::vector<std::filesystem::path> files) {
  Writes& writes = PendingWrites();
  Due due{SettingsFile(), std::move(files)};
  std::unique_lock lock(writes.mutex);
  if (writes.due && writes.due->settingsFile != due.settingsFile) {
    lock.unlock();
    WriteDue();
    lock.lock();
  }
  writes.due = std::move(due);
  if (writes.scheduled) return;
  writes.scheduled = true;
  lock.unlock();
  QThreadPool::globalInstance()->start(WriteDue);
}

}  // namespace

std::filesystem::path SettingsFile() {
  return user_folders::Config() / "editor.ini";
}

std::vector<std::filesystem::path> Load() {
  const std::filesystem::path file = SettingsFile();
  {
    Writes& writes = PendingWrites();
    const std::lock_guard lock(writes.mutex);
    if (writes.due && writes.due->settingsFile == file) return writes.due->files;
  }
  QSettings settings(QFile::decodeName(file.c_str()), QSettings::IniFormat);
  settings.beginGroup(QString::fromLatin1(kGroup));
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < kLimit; ++i) {
    const QString file = settings.value(KeyOf(i)).toString();
    if (!file.isEmpty()) files.emplace_back(QFile::encodeName(file).toStdString());
  }
  return files;
}

void Add(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> files = Load();
  std::erase(files, file);
  files.insert(files.begin(), file);
  if (files.size() > kLimit) files.resize(kLimit);
  SaveApart(std::move(files));
}

void Remove(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> files = Load();
  std::erase(files, file);
  SaveApart(std::move(files));
}

void Flush() {
  WriteDue();
}

}  // namespace recent_modules
