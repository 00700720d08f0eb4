/*
 * Keeps a short list of file paths in an INI file, latest first. Add and Remove each load the list
 * afresh, change it in memory and pass it to Save, which rewrites the whole group.
 */
#include "editor/RecentModules.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace recent_modules {
namespace {

constexpr const char* kGroup = "Recent";

QString KeyOf(std::size_t index) {
  return QStringLiteral("File") + QString::number(index + 1);
}

void Save(const std::vector<std::filesystem::path>& files) {
  QSettings settings(QFile::decodeName(SettingsFile().c_str()), QSettings::IniFormat);
  settings.beginGroup(QString::fromLatin1(kGroup));
  // An empty key removes every key of the current group, so a list that got shorter leaves no old
  // entry behind.
  settings.remove(QString());
  for (std::size_t i = 0; i < files.size(); ++i) {
    settings.setValue(KeyOf(i), QFile::decodeName(files[i].c_str()));
  }
}

}  // namespace

std::filesystem::path SettingsFile() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(QFile::encodeName(config).toStdString()) / "skaz" / "editor.ini";
}

std::vector<std::filesystem::path> Load() {
  QSettings settings(QFile::decodeName(SettingsFile().c_str()), QSettings::IniFormat);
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
  // Erasing first keeps a path from standing twice: adding C to A, B, C gives C, A, B. Paths are
  // compared as written, so two spellings of one file count as two.
  std::erase(files, file);
  files.insert(files.begin(), file);
  if (files.size() > kLimit) files.resize(kLimit);
  Save(files);
}

void Remove(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> files = Load();
  std::erase(files, file);
  Save(files);
}

}  // namespace recent_modules
