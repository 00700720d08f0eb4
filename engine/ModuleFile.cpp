// The module file: an INI file whose numbered sections are the adventure's lines, loaded by the
// game window into the editor's grid.
#include "editor/untLDEMain.h"
#include "engine/untFField.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Profile.h"
#include "shell/untCMain.h"
#include "texts/verdax.h"

namespace {

// The player reads lines 1 to 256; the editor only up to 251.
constexpr std::int32_t kPlayerLines = 256;

const char* const kLineKeys[ModuleTable::kColumns] = {"Line", "Face", "Text", "Go", "Res"};

}  // namespace

std::filesystem::path TfrmCMain::ModulePath(const std::string& name) const {
  return paths::GamePath("\\modules\\" + Language + "\\" + name + ".mdl");
}

void TfrmCMain::ShowDefaultPortrait() {
  frmFField1->Portret->LoadFromFile(paths::GamePath("\\images\\races\\darkelf\\female\\1.jpg"));
}

void TfrmCMain::LoadModule(const std::string& name) {
  const profile::ProfileReader module = profile::ProfileReader::FromFile(ModulePath(name));
  EditorWindow().actNewExecute();

  const std::string image = module.ReadString("Main", "Image", "");
  const std::filesystem::path portrait = paths::GamePath("\\images\\npc\\" + image);
  if (!image.empty() && IsReadableFile(portrait)) {
    frmFField1->Portret->LoadFromFile(portrait);
  } else {
    ShowDefaultPortrait();
  }

  ModuleGrid& table = *EditorWindow().SG;
  std::int32_t lines = 0;
  for (std::int32_t k = 1; k <= kPlayerLines; ++k) {
    const std::string section = IntToText(k);
    if (module.ReadString(section, "Line", "").empty()) continue;
    table.SetRowCount(++lines);
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      table.SetCell(column, k - 1, module.ReadString(section, kLineKeys[column], ""));
    }
  }
  StartModule();
}
