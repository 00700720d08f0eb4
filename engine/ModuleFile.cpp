// The module file: an INI file whose numbered sections are the adventure's lines, loaded into the
// module table.
#include "engine/Game.h"
#include "engine/ModuleTable.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "texts/verdax.h"

namespace {

// The player reads lines 1 to 256; the editor only up to 251.
constexpr std::int32_t kPlayerLines = 256;

const char* const kLineKeys[ModuleTable::kColumns] = {"Line", "Face", "Text", "Go", "Res"};

}  // namespace

std::filesystem::path Game::ModulePath(const std::string& name) const {
  return paths::GamePath("\\modules\\" + Language + "\\" + name + ".mdl");
}

void Game::ShowDefaultPortrait() {
  view_.ShowPortrait(paths::GamePath("\\images\\races\\darkelf\\female\\1.jpg"));
}

void Game::LoadModule(const std::string& name) {
  const profile::ProfileReader module = profile::ProfileReader::FromFile(ModulePath(name));
  NewTable();

  const std::string image = module.ReadString("Main", "Image", "");
  const std::filesystem::path portrait = paths::GamePath("\\images\\npc\\" + image);
  if (!image.empty() && IsReadableFile(portrait)) {
    view_.ShowPortrait(portrait);
  } else {
    ShowDefaultPortrait();
  }

  std::int32_t lines = 0;
  for (std::int32_t k = 1; k <= kPlayerLines; ++k) {
    const std::string section = IntToText(k);
    if (module.ReadString(section, "Line", "").empty()) continue;
    table_.SetRowCount(++lines);
    for (int column = 0; column < ModuleTable::kColumns; ++column) {
      table_.SetCell(column, k - 1, module.ReadString(section, kLineKeys[column], ""));
    }
  }
  StartModule();
}
