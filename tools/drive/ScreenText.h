#pragma once

#include <QString>
#include <QStringList>
#include <string>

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

// How the terminal game writes a screen.
struct TerminalDrawing {
  int width = 80;
  int rows = 0;         // 0 when the terminal's height is not known: every screen fits
  bool raw = false;     // keys come from a terminal in raw mode: lines end in CR LF, help under
  bool colour = false;  // ANSI colours on the markers
  bool redraw = false;  // the whole screen drawn again in place of the last, where it fits
};

// The rule written between two screens that follow one another.
inline const QString kScreenRule = QStringLiteral("----------------------------------------");

// What is written to show Screen, with the lines Said (the boxes since the last screen) under it.
// Each screen follows the last one below a rule, so that the terminal's scrollback holds the
// whole game; with Redraw the terminal is cleared first instead, but only when the screen fits
// its rows, for a screen taller than the terminal would lose its first lines.
std::string DrawnScreen(const QString& screen, const QString& said, const TerminalDrawing& how);

// The backpack's occupied slots in the grid's order, one "Name: count" line each, or a line that
// says it is empty.
QString BackpackLines(const Inventory& items);
