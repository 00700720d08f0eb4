#pragma once

// A campaign of 50 modules of 251 lines that a player finishes: an NPC line of about 200
// characters, then two hero answers, one on to the next NPC line, one a long way on (kLeap pages);
// an answer past the last page ends the module and pays a little gold. A playthrough answering at
// random ends the campaign in about five hundred answers. Every text differs, as in a real
// campaign. Written into a temporary folder that is the current directory while the object lives,
// or into a folder given. The default portrait and the item catalogue are the demo's, in
// SKAZ_DEMO_FOLDER, so that the game and the editor find every file they show.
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
  // How many pages on the second answer of a page leads.
  static constexpr int kLeap = 16;

  // Of Modules modules, the NPC lines' texts of about Length characters.
  explicit GeneratedCampaign(int modules = kModules, std::size_t length = 200)
      : count_(modules), length_(length) {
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
    for (int m = 0; m < count_; ++m) {
      const std::string name = "m" + std::to_string(m);
      script += "*" + name + "\r\n";
      modules_.push_back(folder_ / "modules" / "ru" / (name + ".mdl"));
      WriteFile(modules_.back(), ModuleBytes(m, length_));
    }
    WriteFile(folder_ / "init.txt", script);
    WriteFile(folder_ / "settings.ini", "[Language]\r\nDefault=ru\r\n[Main]\r\nVersion=1\r\n");
    std::string texts;
    for (int n = 1; n <= 40; ++n) texts += std::string("Текст "_cp) + std::to_string(n) + "\r\n";
    WriteFile(folder_ / "strings" / "ru" / "game.txt", texts);
    // The default portrait that every module shows, and the demo's item catalogue with its
    // names and pictures, without which the gold the modules pay would not stay in the backpack.
    for (const std::filesystem::path file :
         {"images/races/darkelf/female/1.jpg", "bases/items.dat", "strings/ru/objects.txt",
          "images/items/0.bmp", "images/items/1.bmp", "images/items/2.bmp"}) {
      std::filesystem::create_directories((folder_ / file).parent_path());
      std::filesystem::copy_file(std::filesystem::path(SKAZ_DEMO_FOLDER) / file, folder_ / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  static std::string ModuleBytes(int module, std::size_t length) {
    std::string bytes = "[Main]\r\n";
    for (int line = 1; line <= kLines; ++line) {
      const bool hero = line % 3 != 1;
      const std::string tag = std::to_string(module) + "." + std::to_string(line);
      std::string text;
      std::string go;
      std::string result;
      if (hero) {
        text = std::string("Ответ героя "_cp) + tag + std::string(", {короткий|недлинный}"_cp);
        // The NPC line this answer leads to: the next page's, or kLeap pages on.
        const int page = line - (line % 3 == 2 ? 1 : 2);
        const int to = page + 3 * (line % 3 == 2 ? 1 : kLeap);
        const bool out = to > kLines;
        go = out ? "-1" : std::to_string(to);
        // The reward is paid on the way out of the module, once a playthrough.
        if (out) result = "G+1|3";
      } else {
        while (text.size() < length)
          text += std::string("Богатырь {идёт|едет} лесом, "_cp) + tag + " ";
        text += "|" + tag;
      }
      bytes += "[" + std::to_string(line) + "]\r\nLine=" + std::to_string(line) +
               "\r\nFace=" + std::string(hero ? "Герой"_cp : std::string_view("NPC")) +
               "\r\nText=" + text + "\r\nGo=" + go + "\r\nRes=" + result + "\r\n";
    }
    return bytes;
  }

  int count_ = kModules;
  std::size_t length_ = 200;
  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::vector<std::filesystem::path> modules_;
};
