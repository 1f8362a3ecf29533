// Base64 text as the class library decodes it (mail parts, the leap-second table of its
// INI file): any bytes decode in place without reading or writing past the text, the count
// never exceeds three quarters of the text, and the decoded bytes encode and decode back.

#include "Nvx/Dll/NvxBase64.h"
#include "fuzz/FuzzWorkspace.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> text(data, data + size);
  text.push_back(0);
  const unsigned long count = NvxDecodeBase64(text.data());
  fuzz::require(count <= size / 4 * 3 + 2, "decoding never writes more than the text holds");
  fuzz::require(text[count] == 0, "a NUL follows the decoded bytes");
  std::string decoded(reinterpret_cast<const char*>(text.data()), count);
  std::string encoded = NvxEncodeBase64(reinterpret_cast<unsigned char*>(decoded.data()),
                                        static_cast<unsigned long>(decoded.size()), 76);
  const unsigned long again = NvxDecodeBase64(reinterpret_cast<unsigned char*>(encoded.data()));
  fuzz::require(std::string(encoded.data(), again) == decoded, "the decoded bytes encode and decode back");
  return 0;
}
