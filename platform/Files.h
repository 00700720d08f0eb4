#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reading for the loaders. Errors carry the system's reason, as the toolkit's stream
// classes report them.
namespace files {

// The bytes of the file; raises `Cannot open file "PATH". REASON` when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

// Open for reading and close again: a folder, a missing file or a malformed path gives false.
bool IsReadable(const std::filesystem::path& path);

// The lines of a text: split at CR LF, CR or LF; a NUL byte ends the text; a final line ending
// adds no empty line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// The list-of-lines loader: ReadAll, then SplitLines.
std::vector<std::string> LoadLines(const std::filesystem::path& path);

}  // namespace files
