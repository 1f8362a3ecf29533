// The class library's INI file (Nvx220.INI) as its parts read it: integer lists, numbers
// and strings of the first sections. Strings come back at most 4095 bytes long and never
// end in half a character; every list written as read reads back the same.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Gbk.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("Nvx220.INI", data, size);
  NvxSetProfilePath(path);
  constexpr std::size_t kLookups = 8;
  std::size_t lookups = 0;
  for (const std::string& section : platform::profile::sectionNames(path)) {
    for (const std::string& key : platform::profile::keyNames(path, section)) {
      if (++lookups > kLookups) return 0;
      std::vector<int> list;
      CNvxProfileEntries::ReadNvxProfileIntVector(section, key, list);
      fuzz::require(NvxParseIntList(NvxFormatIntList(list)) == list, "a list written as read reads back");
      const std::string text = CNvxProfileEntries::ReadNvxProfileString(section, key, "");
      fuzz::require(text.size() <= 4095, "strings are cut to 4095 bytes");
      fuzz::require(platform::text::gbkCutLength(text, text.size()) == text.size(),
                    "a cut string keeps whole characters");
      CNvxProfileEntries::ReadNvxProfileInt(section, key, -1);
    }
  }
  return 0;
}
