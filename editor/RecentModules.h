#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

// The modules the editor opened last, the latest first, at most eight, kept for the next start in
// $XDG_CONFIG_HOME/skaz/editor.ini ([Recent] File1 ... File8). Every change is written at once,
// apart from the calling thread, so that an editor started later sees it.
namespace recent_modules {

inline constexpr std::size_t kLimit = 8;

// The list as the settings file has it now, or will have it once the last change is written.
std::vector<std::filesystem::path> Load();
// File put first, moved there when the list has it already.
void Add(const std::filesystem::path& file);
void Remove(const std::filesystem::path& file);
// Returns once the last change is in the file. The program's end waits for it too.
void Flush();

// The settings file, made when first written.
std::filesystem::path SettingsFile();

}  // namespace recent_modules
