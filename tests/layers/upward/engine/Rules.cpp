// A rule that reaches up to a window: the layering test must refuse it.
#include "engine/Rules.h"
#include "shell/untCMain.h"
#include "ui_untFField.h"
