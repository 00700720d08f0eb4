// Numbers in texts: the lenient reading of the game and the strict conversions must agree where
// the strict one accepts, and a number written reads back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Convert.h"
#include "platform/Error.h"
#include "tests/fuzz/FuzzSupport.h"
#include "texts/verdax.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  const std::int32_t lenient = TextToInt(text);
  const convert::NumberPrefix prefix = convert::ReadNumberPrefix(text);
  fuzz::Check(prefix.magnitude >= 0, "a negative magnitude");
  const std::optional<std::int32_t> strict = convert::TryStrToInt(text);
  if (strict) {
    fuzz::Check(lenient == *strict, "TextToInt differs from an accepted StrToInt");
    fuzz::Check(convert::StrToInt(text) == *strict, "StrToInt differs from TryStrToInt");
    fuzz::Check(convert::StrToBool(text) == (*strict != 0), "a number's flag is not its truth");
  } else {
    try {
      convert::StrToInt(text);
      fuzz::Fail("StrToInt accepts what TryStrToInt refuses");
    } catch (const Error&) {
    }
  }
  fuzz::Check(convert::TryStrToInt(IntToText(lenient)) == lenient, "a number does not read back");
  fuzz::Check(TextToInt(IntToText(lenient)) == lenient, "a number does not read back leniently");
  try {
    convert::StrToBool(text);
  } catch (const Error&) {
  }

  // The string helpers with a count taken from the text itself.
  const std::string left = LeftChars(text, lenient);
  const std::string right = RightChars(text, lenient);
  fuzz::Check(left.size() == right.size(), "LeftChars and RightChars take different counts");
  fuzz::Check(text.substr(0, left.size()) == left, "LeftChars is not the start of the text");
  fuzz::Check(text.substr(text.size() - right.size()) == right, "RightChars is not the end");
  for (const char* sep : {"|", "="}) {
    fuzz::Check(LeftOf(text, sep).size() <= text.size(), "LeftOf grew the text");
    fuzz::Check(RightOf(text, sep).size() <= text.size(), "RightOf grew the text");
  }
  // A text and a separator of its own, when the input has two parts.
  if (text.find(fuzz::kSeparator) != std::string_view::npos) {
    const std::vector<std::string_view> parts = fuzz::Parts(text, 2);
    (void)LeftOf(parts[0], parts[1]);
    (void)RightOf(parts[0], parts[1]);
  }
  (void)PipesToLineBreaks(text);
  const std::string trimmed = Trim(text);
  fuzz::Check(Trim(trimmed) == trimmed, "trimming twice differs from trimming once");
  (void)IsAllDigits(text);
  return 0;
}
