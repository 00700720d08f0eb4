// The item catalogue from any file: entries are read or skipped, never anything worse.
#include <cstdint>

#include "items/Items.h"
#include "platform/Error.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::TempFolder() / "items.ini";
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  TAllGameItems catalogue{};
  try {
    LoadCatalogue(file, catalogue);
  } catch (const Error&) {
  }
  for (TItem& item : catalogue) ResetSlot(item);
  return 0;
}
