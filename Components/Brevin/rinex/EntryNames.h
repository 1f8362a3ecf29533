#pragma once
// Which entries of a zip archive name one file: the one rule of the packer, which refuses to
// make such an archive, and of the unpacker, which refuses to unpack one. An entry is unpacked
// under the name its bytes read as (ExtractionTarget.h: a name in code page 936 as its UTF-8
// text, so "测量" in GBK bytes beside its UTF-8 twin are one name); two files of one such
// name, or a file where another entry needs a folder, meet.

#include "Components/Brevin/rinex/ExtractionTarget.h"
#include "Components/Brevin/rinex/PackingResult.h"

#include <set>
#include <string>
#include <string_view>

namespace rinex {

// The name below the target folder an entry of these bytes is unpacked under (flaggedUtf8:
// the archive flags the name as UTF-8); empty when it is unsafe.
std::string unpackedEntryName(std::string_view raw, bool flaggedUtf8 = false);

class ArchiveEntryNames {
 public:
  // Adds an entry by the name it is unpacked under (unpackedEntryName). kPackingDone, or
  // kPackingSameName for a file of a name an earlier file has, kPackingCannotWrite for a file
  // where another entry needs a folder or a folder where another entry is a file.
  PackingResult add(const std::string& name, bool folder);

 private:
  std::set<std::string> files_;
  std::set<std::string> folders_;  // every folder an entry names or lies in
};

}  // namespace rinex
