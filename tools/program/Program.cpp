#include "tools/program/Program.h"

#include <string>
#include <system_error>
#include <vector>

#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/untLDEMain.h"
#include "engine/Settings.h"
#include "platform/CommandLine.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"
#include "shell/untCMain.h"
#include "texts/GameTexts.h"
#include "widgets/Application.h"

namespace {

namespace fs = std::filesystem;

const command_line::Interface kEditorInterface{
    .program = "skaz-editor",
    .operands = "[GAME-FOLDER] [MODULE.mdl]",
    .maxOperands = 2,
    .about =
        "Edit the adventures of the game in GAME-FOLDER, by default the current folder,\n"
        "opening MODULE.mdl when it is given. A single argument is the game folder when\n"
        "it is a folder and the module otherwise; a module in GAME/modules/LANG/ then has\n"
        "GAME as its game folder.",
    .options = {},
    .notes = kToolkitNote,
    .exitStatus =
        " 0  if the editor ended,\n"
        " 1  if no display is available,\n"
        " 2  if the command line is wrong or GAME-FOLDER is not a folder.",
    .takesToolkitOptions = true,
};

// What the operands ask the program to start with.
struct Start {
  fs::path folder;  // empty: the current folder
  fs::path module;  // absolute; empty: none
};

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// ROOT for a module at ROOT/modules/LANG/NAME.mdl, where the game reads its modules from (in any
// letter case, as the game matches names); empty for a module anywhere else.
fs::path OwnGameFolder(const fs::path& module) {
  const fs::path modules = module.parent_path().parent_path();
  if (!cp1251::SameText(modules.filename().native(), GameFolder::kModulesFolder.substr(1))) {
    return {};
  }
  return modules.parent_path();
}

// Made absolute while the current directory is still where the user started the program.
fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

Start EditorStart(std::vector<std::string> operands) {
  Start start;
  if (operands.size() == 2 || (operands.size() == 1 && IsFolder(operands.front()))) {
    start.folder = operands.front();
    operands.erase(operands.begin());
  }
  if (!operands.empty()) {
    start.module = Absolute(operands.front());
    if (start.folder.empty()) start.folder = OwnGameFolder(start.module);
  }
  return start;
}

// A signal keeps the editor's unsaved changes first, when the editor has been made.
void KeepEditorChanges() {
  if (frmLDEMain != nullptr) frmLDEMain->Files->KeepChanges();
}

// What the game window's start-up would have read for the editor: the game's texts, which its
// title and its messages about missing files come from.
void ReadGameTexts() {
  const GameFolder& folder = ProgramGameFolder();
  Guarded([&] { texts::LoadTextTables(folder, settings::Language(folder)); });
  Guarded([] { Application()->Title = texts::GameTitle(); });
}

ProgramWindows GameWindowFollowingTheEditor() {
  ProgramWindows windows = CreateGameWindow(KeepEditorChanges);
  // The game's table is the program's document's: emptied with it, so that the editor, when it is
  // opened, shows no file and no history of another module. The game owns the hook; the program,
  // which makes both, fills it.
  windows.game->game().NewTable = [] { ProgramDocument().New(); };
  return windows;
}

}  // namespace

ProgramWindows CreateProgramWindows(ProgramKind kind, const std::filesystem::path& module) {
  if (kind == ProgramKind::kGame) {
    ProgramWindows windows = GameWindowFollowingTheEditor();
    ShowOnStage(windows);
    return windows;
  }
  ProgramWindows windows;
  if (kind == ProgramKind::kEditorBesideGame) {
    windows = GameWindowFollowingTheEditor();
    windows.game->StopTimers();
  } else {
    windows = EndingOnSignals(KeepEditorChanges);
    ReadGameTexts();
  }
  TfrmLDEMain& editor = EditorWindow();
  editor.EndsProgram = true;
  editor.show();
  if (!module.empty()) Guarded([&] { editor.Files->Open(module); });
  Guarded([&] { editor.Files->BeginRecovery(); });
  return windows;
}

int RunEditor(int argc, char** argv) {
  return command_line::Run(kEditorInterface, argc, argv, [](const command_line::Line& line) {
    const Start start = EditorStart(line.operands);
    return RunOnDesktop(
        line, {start.folder, "skaz-editor: the adventure editor needs a display.", false,
               [&start] { return CreateProgramWindows(ProgramKind::kEditor, start.module); }});
  });
}
