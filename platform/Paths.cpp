#include "platform/Paths.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/Cp1251.h"

namespace fs = std::filesystem;

namespace paths {
namespace {

// The names of Relative below the game folder, "." dropped and ".." taken back as Windows takes
// it, by the text alone; none when the path would climb out of the game folder, since a name
// taken from content must never reach a file outside it.
std::optional<std::vector<std::string>> Components(std::string_view relative) {
  std::vector<std::string> parts;
  std::string part;
  bool escapes = false;
  const auto take = [&] {
    if (part == "..") {
      if (parts.empty())
        escapes = true;
      else
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    part.clear();
  };
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      take();
    } else {
      part.push_back(c);
    }
  }
  take();
  if (escapes) return std::nullopt;
  return parts;
}

fs::path SystemName(std::string_view cp1251Name) {
  return fs::path(QFile::encodeName(cp1251::ToUnicode(cp1251Name)).toStdString());
}

// The entry of Folder whose name equals Wanted without regard to letter case; the first in name
// order when several do, so that the choice does not depend on the folder's listing order.
fs::path FindIgnoringCase(const fs::path& folder, const fs::path& wanted) {
  const QString key = QFile::decodeName(QByteArray::fromStdString(wanted.native())).toCaseFolded();
  std::vector<fs::path> matches;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    if (QFile::decodeName(QByteArray::fromStdString(name.native())).toCaseFolded() == key) {
      matches.push_back(name);
    }
  }
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

// The whole of Relative as one name with backslashes only, led by one; never "." or "..".
std::string OneName(std::string_view relative) {
  std::string name = relative.empty() || (relative.front() != '\\' && relative.front() != '/')
                         ? std::string("\\")
                         : std::string();
  for (char c : relative) name.push_back(c == '/' ? '\\' : c);
  return name;
}

fs::path ResolvedGamePath(const fs::path& base, std::string_view relative) {
  const std::optional<std::vector<std::string>> components = Components(relative);
  if (!components) return base / SystemName(OneName(relative));
  const std::vector<std::string>& parts = *components;
  fs::path written = base;
  for (const std::string& part : parts) written /= SystemName(part);

  std::error_code error;
  if (fs::exists(written, error)) return written;

  fs::path resolved = base;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const fs::path name = SystemName(parts[i]);
    if (fs::exists(resolved / name, error)) {
      resolved /= name;
      continue;
    }
    const fs::path match = FindIgnoringCase(resolved, name);
    if (match.empty()) return written;
    resolved /= match;
  }
  return resolved;
}

// Whether Path, links resolved, lies in Folder (links resolved too) or is Folder itself.
bool Within(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path realFolder = fs::weakly_canonical(folder, error);
  if (error) return false;
  return std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end()).first ==
         realFolder.end();
}

// Whether a path made below Folder cannot leave it: none of its names below Folder is a link
// (Folder's own links take nothing out of it). A name not there yet ends the walk, since nothing
// below it is there either. Cheaper than resolving both in full, as Within does.
bool NoLinkBelow(const fs::path& path, const fs::path& folder) {
  auto name = path.begin();
  for (auto part = folder.begin(); part != folder.end(); ++part, ++name) {
    if (name == path.end() || *name != *part) return false;
  }
  fs::path walked = folder;
  std::error_code error;
  for (; name != path.end(); ++name) {
    walked /= *name;
    const fs::file_status status = fs::symlink_status(walked, error);
    if (status.type() == fs::file_type::not_found) return true;
    if (error || fs::is_symlink(status)) return false;
  }
  return true;
}

}  // namespace

bool IsInFolder(const fs::path& path, const fs::path& folder) {
  return Within(path, folder);
}

fs::path GamePath(const fs::path& base, std::string_view relative) {
  fs::path path = ResolvedGamePath(base, relative);
  // Content reaches nothing outside the folder through a link either, as it does not through "..".
  if (!NoLinkBelow(path, base) && !Within(path, base)) return base / SystemName(OneName(relative));
  return path;
}

std::string Display(const fs::path& path) {
  return cp1251::FromUnicode(QFile::decodeName(QByteArray::fromStdString(path.native())));
}

fs::path FromDisplay(std::string_view text) {
  return fs::path(QFile::encodeName(cp1251::ToUnicode(text)).toStdString());
}

}  // namespace paths
