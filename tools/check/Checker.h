#pragma once

#include <vector>

#include "tools/check/Findings.h"

namespace check {

// Everything wrong with the game folder that is the current directory: the campaign script, every
// module of the language folder, the encounter pages and phrase pools, the pictures, the texts
// measured in the frames that show them, and the files' encoding and names. Sorted by file and
// line. Needs a QGuiApplication for the measurements.
std::vector<Finding> CheckCampaign();

}  // namespace check
