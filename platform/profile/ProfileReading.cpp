/*
 * Answers string and integer lookups from one parsed copy of a profile file, taken in the
 * constructor and not refreshed afterwards.
 */
#include "platform/profile/ProfileReading.h"

#include "platform/profile/LockedFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Numbers.h"

#include <climits>

namespace platform::profile {

ProfileReading::ProfileReading(const std::string& file) : document_(loadForReading(resolveProfilePath(file))) {}

std::string ProfileReading::getString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue, std::size_t bufferSize) const {
  std::string result;
  // A default of blanks only becomes empty: find_last_not_of gives npos, and adding 1 wraps it to
  // 0.
  if (auto found = document_.value(section, key)) {
    result = std::move(*found);
  } else {
    // The Windows function drops trailing blanks of the default.
    result = defaultValue.substr(0, defaultValue.find_last_not_of(' ') + 1);
  }
  // Zero means no limit, and testing it first keeps bufferSize - 1 from wrapping; a size of 5
  // keeps at most 4 bytes.
  if (bufferSize > 0 && result.size() > bufferSize - 1) result.resize(bufferSize - 1);
  return result;
}

int ProfileReading::getInt(const std::string& section, const std::string& key, int defaultValue) const {
  const auto found = document_.value(section, key);
  if (!found) return defaultValue;
  std::size_t consumed = 0;
  const long value = text::crtStrtol(*found, &consumed, 10);
  if (consumed == 0) return defaultValue;
  // Clamped to the nearer int limit, since a plain cast could turn a large number into an
  // unrelated one.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace platform::profile
