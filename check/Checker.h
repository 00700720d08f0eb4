#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "check/Findings.h"

class GameFolder;

namespace check {

// The module being edited, checked from its rows as they stand rather than from its file.
struct OpenModule {
  std::filesystem::path file;  // its file, which need not exist yet; empty for a module unnamed
  std::string bytes;           // the file as saving the rows would write it
};

// Everything wrong with the game folder: the campaign script, every module of the language
// folder, the encounter pages and phrase pools, the pictures, the texts
// measured in the frames that show them, and the files' encoding and names. Sorted by file and
// line. Needs a QGuiApplication for the measurements. The open module, when given, is checked from
// its bytes, also before its file exists.
std::vector<Finding> CheckCampaign(const GameFolder& game, const OpenModule* open = nullptr);

// The findings of the open module alone, its file named as the campaign's findings name it. The
// campaign is read for what the module's checks depend on (the module the script plays last).
std::vector<Finding> CheckModule(const GameFolder& game, const OpenModule& open);

// The words of the modules' texts that the Russian dictionary does not know, each a note
// ("spelling") at its line's section; none when the dictionary cannot be read.
std::vector<Finding> CheckSpelling(const GameFolder& game);

}  // namespace check
