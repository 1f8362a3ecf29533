/*
 * Finds the suffix for a language name by searching a constant table from the start; the shared
 * instance holds no data of its own.
 */
#include "software-upload/engine/LanguageSuffixMap.h"

#include <array>
#include <utility>

namespace upload {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 15> kSuffixes{{
    {"DANSK", "_dk"},
    {"ENGLISH", "_en"},
    {"ENGLISH US", "_us"},
    {"SUOMI", "_fi"},
    {"FRANCAIS", "_fr"},
    {"DEUTSCH", "_ge"},
    {"ITALIANO", "_it"},
    {"NEDERLANDS", "_nl"},
    {"NORSK", "_no"},
    {"ESPANOL", "_sp"},
    {"PORTUGUES", "_pt"},
    {"SVENSKA", "_sw"},
    {"JAPANESE", "_jp"},
    {"ARABIC", "_ar"},
    {"TURKCE", "_tr"},
}};

}  // namespace

const CLanguageSuffixMap& CLanguageSuffixMap::instance() {
  // A local static is initialised once, even if several threads make the first call together.
  static const CLanguageSuffixMap map;
  return map;
}

bool CLanguageSuffixMap::Lookup(const std::string& name, std::string& suffix) const {
  for (const auto& [language, languageSuffix] : kSuffixes) {
    if (name == language) {
      suffix = languageSuffix;
      return true;
    }
  }
  // Without a match suffix keeps the value the caller gave it.
  return false;
}

}  // namespace upload
