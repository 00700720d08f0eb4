#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 256;
constexpr std::array<std::string_view, 5> kKeys = {"Line", "Face", "Text", "Go", "Res"};

// A module-sized profile: 256 rows of five keys, each with a 200-character Russian text.
std::string ModuleBytes() {
  const std::string_view word = "Богатырь "_cp;
  std::string text;
  while (text.size() < 200) text.append(word);
  // Nine bytes a word in CP1251 overshoot to 207 after 23 rounds, so the text is cut to 200; with
  // one byte a letter, the cut cannot split a character.
  text.resize(200);
  std::string bytes;
  for (int row = 1; row <= kRows; ++row) {
    const std::string number = std::to_string(row);
    bytes += "[" + number + "]\r\n";
    bytes += "Line=" + number + "\r\n";
    bytes += "Face=face" + number + ".jpg\r\n";
    bytes += "Text=" + text + "\r\n";
    // Each row leads to the next and the last wraps round: row 1 gives 2, row 256 gives 1.
    bytes += "Go=" + std::to_string(row % kRows + 1) + "\r\n";
    bytes += "Res=0\r\n";
    bytes += "\r\n";
  }
  return bytes;
}

// The module file in a folder of its own under /tmp, removed when the program ends.
class ModuleFile {
 public:
  ModuleFile() {
    // mkdtemp writes the folder's real name over the X's, so it needs a string it can change.
    std::string pattern = "/tmp/skaz-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    file_ = folder_ / "module.ini";
    const std::string bytes = ModuleBytes();
    std::ofstream(file_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Section names are made ahead, so that the timed loops don't pay for formatting numbers.
    // Index 0 holds "1".
    for (int row = 1; row <= kRows; ++row) sections_.push_back(std::to_string(row));
  }
  ~ModuleFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A copy's destructor would delete the folder while the other object still used it.
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  const fs::path& folder() const { return folder_; }
  const fs::path& file() const { return file_; }
  const std::vector<std::string>& sections() const { return sections_; }

 private:
  fs::path folder_;
  fs::path file_;
  std::vector<std::string> sections_;
};

const ModuleFile& Module() {
  static const ModuleFile module;
  return module;
}

void BM_ReaderOnceThenAllKeys(benchmark::State& state) {
  const ModuleFile& module = Module();
  for (auto _ : state) {
    const profile::ProfileReader reader = profile::ProfileReader::FromFile(module.file());
    for (const std::string& section : module.sections()) {
      for (std::string_view key : kKeys) {
        benchmark::DoNotOptimize(reader.ReadString(section, key, ""));
      }
    }
  }
  // 256 rows of five keys make 1,280 items a round, so the reported rate is per key read.
  state.SetItemsProcessed(state.iterations() * kRows * static_cast<int>(kKeys.size()));
}
BENCHMARK(BM_ReaderOnceThenAllKeys)->Unit(benchmark::kMillisecond);

void BM_ReadProfileStringPerKey(benchmark::State& state) {
  const ModuleFile& module = Module();
  for (auto _ : state) {
    for (const std::string& section : module.sections()) {
      for (std::string_view key : kKeys) {
        benchmark::DoNotOptimize(profile::ReadProfileString(module.file(), section, key, ""));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows * static_cast<int>(kKeys.size()));
}
BENCHMARK(BM_ReadProfileStringPerKey)->Unit(benchmark::kMillisecond);

// A saved game's rows written into the writer of a file that already holds them (updates) or of a
// new one (new sections and new keys), and the content a save would write made; the file itself
// is not written. Either must stay linear in the number of writes.
void BM_WriterBatch(benchmark::State& state) {
  const ModuleFile& module = Module();
  const bool existing = state.range(0) != 0;
  const fs::path file = existing ? module.file() : module.folder() / "absent.ini";
  const std::string value(200, 'x');
  for (auto _ : state) {
    profile::ProfileWriter writer(file);
    // 251 rows of five keys are 1,255 writes a round; the count must not pass kRows, the size of
    // sections().
    for (int row = 0; row < 251; ++row) {
      for (std::string_view key : kKeys) writer.WriteString(module.sections()[row], key, value);
    }
    benchmark::DoNotOptimize(writer.Content());
  }
}
BENCHMARK(BM_WriterBatch)->ArgName("existing")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
