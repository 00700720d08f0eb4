// Downward only: allowed.
#include "check/Checker.h"
#include "ui_untLDEMain.h"
