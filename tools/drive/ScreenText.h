#pragma once

#include <QString>

// The screen the game window shows, drawn as text for a terminal: the menu with its highlighted
// and disabled entries, the story with its answers and hint, or the backpack grid.
QString ScreenText();
