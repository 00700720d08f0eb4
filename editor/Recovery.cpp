/*
 * Keeps one recovery file per module, named by a hash of the module's path, and reads it back.
 * Write puts down a magic line, three "Key=value" lines and then the module's raw bytes; Read
 * takes them in that same order, so a change to one needs the same change in the other. Pending
 * lists the files by age for a caller to Read, and Discard finds a module's file by the same hash
 * Write used.
 */
#include "editor/Recovery.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <sstream>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/SaveFile.h"
#include "platform/UserFolders.h"

namespace recovery {
namespace {

namespace fs = std::filesystem;

// The newline is part of the magic, so that once it is removed the rest begins right at the
// "Module=" line.
constexpr std::string_view kMagic = "Skaz recovery 2\n";
// Written before the file the changes were made on was kept.
constexpr std::string_view kFirstMagic = "Skaz recovery 1\n";
constexpr std::string_view kModuleKey = "Module=";
constexpr std::string_view kTimeKey = "Time=";
constexpr std::string_view kKnownKey = "Known=";
constexpr std::string_view kExtension = ".recovery";

QString Shown(const fs::path& path) {
  return QFile::decodeName(path.c_str());
}

Error Damaged(const fs::path& file) {
  return Error(std::string("Файл восстановления повреждён: "_cp) +
               cp1251::FromUnicode(Shown(file)));
}

// The header's next line, after Key; raises when it is missing or has another key.
std::string HeaderLine(std::string_view& rest, std::string_view key, const fs::path& file) {
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos || !rest.starts_with(key)) {
    throw Damaged(file);
  }
  std::string value(rest.substr(key.size(), end - key.size()));
  // The caller's view moves past the line, so successive calls read successive lines and must
  // follow the order of the file.
  rest.remove_prefix(end + 1);
  return value;
}

// Six numbers parted by single spaces, in the order IdentityFrom reads them.
std::string IdentityText(const files::Identity& identity) {
  return std::to_string(identity.exists) + " " + std::to_string(identity.device) + " " +
         std::to_string(identity.inode) + " " + std::to_string(identity.size) + " " +
         std::to_string(identity.modified) + " " + std::to_string(identity.hash);
}

files::Identity IdentityFrom(const std::string& text, const fs::path& file) {
  std::istringstream in(text);
  files::Identity identity;
  in >> identity.exists >> identity.device >> identity.inode >> identity.size >>
      identity.modified >> identity.hash;
  // Too few numbers fail the stream; reaching the end while reading the sixth proves nothing
  // follows it, so even a trailing space counts as damage.
  if (!in || !in.eof()) {
    throw Damaged(file);
  }
  return identity;
}

}  // namespace

fs::path Folder() {
  return user_folders::State() / "recovery";
}

fs::path FileOf(const fs::path& module) {
  // The path is hashed as it is spelled, so Write and Discard must be given the same spelling.
  // Modules without a path share one key within a process, and the process id keeps two editors
  // from overwriting each other's file.
  const std::string key = module.empty() ? "new-" + std::to_string(::getpid()) : module.native();
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1).toHex();
  return Folder() / (hash.left(16).toStdString() + std::string(kExtension));
}

void Write(const Snapshot& snapshot) {
  // The path takes one header line; a newline in it would end that line early and make the file
  // unreadable to Read.
  if (snapshot.module.native().find('\n') != std::string::npos) {
    throw Error(
        std::string("В пути модуля есть перевод строки: файл восстановления не записан"_cp));
  }
  std::error_code ignored;
  fs::create_directories(Folder(), ignored);
  std::string bytes(kMagic);
  bytes += std::string(kModuleKey) + snapshot.module.native() + "\n";
  bytes += std::string(kTimeKey) + snapshot.time + "\n";
  // The line is written even when the identity is unset, with a default one, because Read demands
  // it after this magic.
  bytes += std::string(kKnownKey) + IdentityText(snapshot.known.value_or(files::Identity{})) + "\n";
  // Last and without a length, so that it may hold any bytes, newlines included: Read takes all
  // that is left.
  bytes += snapshot.content;
  // Replaced at once and synced, its folder too, as every file the editor writes.
  save_file::Replace(FileOf(snapshot.module), bytes);
}

std::vector<fs::path> Pending() {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code error;
  // The forms with an error code don't throw: a folder not made yet gives an empty list, and a
  // failure midway ends the loop with what was found.
  for (fs::directory_iterator it(Folder(), error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != kExtension) continue;
    std::error_code timeError;
    // A file whose time can't be read gets the smallest time and so sorts as the oldest.
    found.emplace_back(fs::last_write_time(it->path(), timeError), it->path());
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> files;
  for (auto& [time, file] : found) files.push_back(std::move(file));
  return files;
}

Snapshot Read(const fs::path& file) {
  const std::string bytes = files::ReadAll(file);
  std::string_view rest(bytes);
  const bool first = rest.starts_with(kFirstMagic);
  if (!first && !rest.starts_with(kMagic)) {
    throw Damaged(file);
  }
  rest.remove_prefix((first ? kFirstMagic : kMagic).size());
  Snapshot snapshot;
  snapshot.module = HeaderLine(rest, kModuleKey, file);
  snapshot.time = HeaderLine(rest, kTimeKey, file);
  // A file with the first magic has no such line, so known stays empty and the content begins
  // right after the time.
  if (!first) snapshot.known = IdentityFrom(HeaderLine(rest, kKnownKey, file), file);
  snapshot.content = std::string(rest);
  return snapshot;
}

void Discard(const fs::path& module) {
  std::error_code ignored;
  // Removing a file that isn't there is no error, so this may be called whether or not anything
  // was written.
  fs::remove(FileOf(module), ignored);
}

std::string Now() {
  return cp1251::FromUnicode(
      QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

}  // namespace recovery
