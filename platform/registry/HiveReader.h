#pragma once
// Reads a hive file in the REGEDIT4 export format:
//
//     REGEDIT4
//
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Terrak\Gradia]
//     "ApplicationPath"="/opt/terrak"
//     @="default value"
//     "Count"=dword:0000000a
//     "Blob"=hex:01,02,03
//     "Path"=hex(2):25,00
//
// Lines end in CR LF or LF; blank lines and ';' comments are skipped; a hex list may go on
// over lines ending in a backslash. A line that cannot be read is skipped and the first
// such line is reported, so a reader still sees everything else while a writer can refuse
// to overwrite a file it did not understand.

#include "platform/registry/HiveContent.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::registry {

struct HiveReadResult {
  HiveContent hive;
  std::size_t errorLine = 0;  // 1-based; 0 when the whole file was read
  std::string error;
};

HiveReadResult readHive(std::string_view text, const std::string& rootName);

}  // namespace platform::registry
