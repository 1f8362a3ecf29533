#pragma once
// One reading of a profile file: lookups follow the rules of getString and getInt over the
// file as it was when read, so a caller that looks up many keys at once (a template of dozens
// of keys) reads and splits the file once, and sees one state of it throughout.

#include "platform/profile/IniDocument.h"

#include <cstddef>
#include <string>

namespace platform::profile {

class ProfileReading {
 public:
  // Reads file now (a missing or unreadable file reads as empty: every lookup gives its default).
  explicit ProfileReading(const std::string& file);

  std::string getString(const std::string& section, const std::string& key, const std::string& defaultValue,
                        std::size_t bufferSize = 0) const;
  int getInt(const std::string& section, const std::string& key, int defaultValue) const;

 private:
  IniDocument document_;
};

}  // namespace platform::profile
