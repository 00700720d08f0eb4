#pragma once

// A campaign of 50 modules of 251 lines: an NPC line of about 200 characters, then two hero
// answers, one on to the next NPC line, one back to line 1; the last answers end the module and
// pay a little gold. Every
// text differs, as in a real campaign. Written into a temporary folder that is the current
// directory while the object lives, or into a folder given. The default portrait is the demo's, in
// SKAZ_DEMO_FOLDER.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ModuleFile.h"
#include "platform/Cp1251.h"
#include "platform/GameFolder.h"

class GeneratedCampaign {
 public:
  static constexpr int kModules = 50;
  static constexpr int kLines = module_file::kEditorLines;

  GeneratedCampaign() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "skaz-campaign-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    Write();
    previous_ = fs::current_path();
    fs::current_path(folder_);
    InstallGameFolder(GameFolder::Current());
  }
  // Into Folder, which stays.
  explicit GeneratedCampaign(std::filesystem::path folder) : folder_(std::move(folder)) { Write(); }
  ~GeneratedCampaign() {
    if (previous_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  GeneratedCampaign(const GeneratedCampaign&) = delete;
  GeneratedCampaign& operator=(const GeneratedCampaign&) = delete;

  const std::vector<std::filesystem::path>& modules() const { return modules_; }

 private:
  void Write() {
    std::string script;
    for (int m = 0; m < kModules; ++m) {
      const std::string name = "m" + std::to_string(m);
      script += "*" + name + "\r\n";
      modules_.push_back(folder_ / "modules" / "ru" / (name + ".mdl"));
      WriteFile(modules_.back(), ModuleBytes(m));
    }
    WriteFile(folder_ / "init.txt", script);
    WriteFile(folder_ / "settings.ini", "[Language]\r\nDefault=ru\r\n[Main]\r\nVersion=1\r\n");
    std::string texts;
    for (int n = 1; n <= 40; ++n) texts += std::string("Текст "_cp) + std::to_string(n) + "\r\n";
    WriteFile(folder_ / "strings" / "ru" / "game.txt", texts);
    // The default portrait that every module shows, as the demo has it.
    const std::filesystem::path portrait = "images/races/darkelf/female/1.jpg";
    std::filesystem::create_directories((folder_ / portrait).parent_path());
    std::filesystem::copy_file(std::filesystem::path(SKAZ_DEMO_FOLDER) / portrait,
                               folder_ / portrait,
                               std::filesystem::copy_options::overwrite_existing);
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  static std::string ModuleBytes(int module) {
    std::string bytes = "[Main]\r\n";
    for (int line = 1; line <= kLines; ++line) {
      const bool hero = line % 3 != 1;
      const std::string tag = std::to_string(module) + "." + std::to_string(line);
      std::string text;
      std::string go;
      std::string result;
      if (hero) {
        text = std::string("Ответ героя "_cp) + tag + std::string(", {короткий|недлинный}"_cp);
        const bool last = line + 3 > kLines;
        go = last ? "-1" : line % 3 == 2 ? std::to_string(line + 2) : "1";
        // The reward is paid on the way out, never on a loop that could pay it again.
        if (last) result = "G+1|3";
      } else {
        while (text.size() < 200)
          text += std::string("Богатырь {идёт|едет} лесом, "_cp) + tag + " ";
        text += "|" + tag;
      }
      bytes += "[" + std::to_string(line) + "]\r\nLine=" + std::to_string(line) +
               "\r\nFace=" + std::string(hero ? "Герой"_cp : std::string_view("NPC")) +
               "\r\nText=" + text + "\r\nGo=" + go + "\r\nRes=" + result + "\r\n";
    }
    return bytes;
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::vector<std::filesystem::path> modules_;
};
