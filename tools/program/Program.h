#pragma once

#include <filesystem>

#include "tools/game/GameProgram.h"

// The game; the adventure editor on its own (skaz-editor); or the editor beside the hidden game
// window, as the driver runs it, so that a script may reach both.
enum class ProgramKind { kGame, kEditor, kEditorBesideGame };

// The windows of the game and the editor together, as the editor and the driver run them, after
// the application object exists. The game window, whose creation runs the start-up sequence to its
// end, is created and shown on its stage, with its table the program's document's, so that the
// editor, when it is made (EditorWindow), follows it. The editor on its own makes no game window:
// it reads the game's texts, which name its title, in the folder's language. Beside the editor the
// game window stays hidden, with its timers stopped. The editor window is shown with Module open in
// it, when one is given, as the Open command opens it; closing the window ends the program. A
// signal that ends the program keeps the editor's unsaved changes first.
ProgramWindows CreateProgramWindows(ProgramKind kind = ProgramKind::kGame,
                                    const std::filesystem::path& module = {});

// skaz-editor [GAME-FOLDER] [MODULE.mdl]: its command line read and the game folder entered, then
// the editor on the desktop. Returns the exit code.
int RunEditor(int argc, char** argv);
