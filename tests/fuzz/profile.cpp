// The profile reader over any bytes: every key the input itself names is asked for, so that found
// keys are read as well as missing ones.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Profile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const profile::ProfileReader reader = profile::ProfileReader::FromBytes(bytes);
  std::string_view section;
  std::size_t start = 0;
  int asked = 0;
  while (start < bytes.size() && asked < 200) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string value = reader.ReadString(section, line.substr(0, equals), "\x01");
    fuzz::Check(value.size() <= profile::kMaxValueLength, "a value longer than the limit");
    ++asked;
  }
  const std::string missing = reader.ReadString(section, "\x02 never a key \x02", "default");
  fuzz::Check(missing == "default", "a key that no line has was found");
  return 0;
}
