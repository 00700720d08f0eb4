// A window of the game that reaches across into the editor: refused too.
#include "editor/untLDEMain.h"
#include "engine/Game.h"
