#pragma once
// CLanguageSuffixMap: the file-name suffix of each language name the instrument knows
// ("ENGLISH" gives "_en"), with which a saved configuration names its language files.
// Names are compared exactly. One map serves the program; it is built on first use.

#include <string>

namespace upload {

class CLanguageSuffixMap {
 public:
  static const CLanguageSuffixMap& instance();
  // True when name is in the map; suffix is then its suffix.
  bool Lookup(const std::string& name, std::string& suffix) const;

 private:
  CLanguageSuffixMap() = default;
};

}  // namespace upload
