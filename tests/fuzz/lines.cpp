// Text lists: the split of any bytes, and the file loader that must agree with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const std::vector<std::string> lines = files::SplitLines(bytes);
  std::size_t total = 0;
  for (const std::string& line : lines) {
    // The length 3 is given because a view built from the bare literal would end at the NUL and
    // leave it out of the search.
    fuzz::Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                "a line holds a line ending or a NUL");
    total += line.size();
  }
  // Only an upper bound: the check above keeps line endings out of the lines, so their bytes count
  // on the right side alone.
  fuzz::Check(total <= bytes.size(), "the lines hold more than the text");
  const std::filesystem::path file = fuzz::TempFolder() / "list.txt";
  fuzz::WriteFile(file, bytes);
  fuzz::Check(files::LoadLines(file) == lines, "the file's lines differ from the text's");
  return 0;
}
