#pragma once

#include <QString>
#include <QStringList>

#include "items/Inventory.h"

// The screen the game window shows, drawn as text for a terminal: the menu with its highlighted
// and disabled entries, the story with its answers and hint, or the backpack beside the
// equipment or the hero.
QString ScreenText();

// One line broken at spaces into lines of at most Width characters; a word longer than a line is
// cut. The continuation lines start under the text after the line's indent and its marker
// ("N. ", "> " or "~ "), so that numbers and markers stay alone at the left.
QStringList WrapLine(const QString& line, int width);

// Screen text laid out for a terminal Width columns wide, with ANSI colours for the menu's
// highlighted entry and the answers' numbers when Colour is set.
QString LayOut(const QString& text, int width, bool colour);

// The backpack's occupied slots in the grid's order, one "Name: count" line each, or a line that
// says it is empty.
QString BackpackLines(const Inventory& items);
