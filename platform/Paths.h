#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Data files are named as on Windows: the game folder followed by a backslash-led relative path,
// in cp1251, written in any letter case. These functions turn such a name into a path of this
// system.
namespace paths {

// Folder, a game folder, followed by Relative ("\strings\ru\game.txt", or a name taken from a data
// file such as "forest\cave"). Backslashes become separators; where the path does not exist as
// written, each missing component is matched against its folder without regard to letter case, an
// exact match winning. A path that matches nothing is returned as written. "." is dropped and ".."
// takes back the name before it, by the text alone as Windows does ("a\..\b" is "b"); a leading
// separator or "/" inside does not leave the folder either ("\x\/etc/passwd" is "x/etc/passwd").
// A path whose ".." would climb out of the game folder counts as missing: it is returned as the
// game folder followed by the text as written, as one name led by a backslash
// ("GAME/\..\..\etc\passwd"), which is never "." or "..", names nothing outside the folder,
// and reads as a missing file whose message shows what was asked for. So does a path that a
// symbolic link in the folder leads out of it: links that stay inside are followed.
std::filesystem::path GamePath(const std::filesystem::path& folder, std::string_view relative);

// Whether Path, its links resolved, lies inside Folder, as every file the game reads must.
bool IsInFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// A path the system gave us (a file dialog's answer) or one formed by GamePath, as a cp1251 text
// for messages and titles.
std::string Display(const std::filesystem::path& path);

// The system path of a cp1251 path text such as Display returns.
std::filesystem::path FromDisplay(std::string_view text);

}  // namespace paths
