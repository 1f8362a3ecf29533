#pragma once
// The Windows private-profile functions over INI files, with their rules:
//  - section and key names are matched without regard to case;
//  - blanks around names and values are trimmed, and one pair of enclosing double quotes
//    (or single quotes) is stripped from a value;
//  - a missing key gives the caller's default; getInt reads the leading digits with sign
//    ("12abc" is 12, "abc" is the default);
//  - results are cut to bufferSize - 1 bytes where a call site passes a buffer size
//    (GBK characters are cut as bytes, like the original);
//  - a write creates the file, the section or the key as needed and changes one line,
//    keeping every other line, comment, blank line and the order;
//  - each write is a locked (flock on a lock file beside it) read-modify-write finished by
//    an atomic rename, so programs sharing a file never lose each other's keys.
// A file name without a folder lives in the Windows folder (TERRAK_WINDOWS_DIR, default
// ~/.config/Terrak/windows), as the system's functions placed it there.
// Texts are bytes (GBK); nothing is converted. New lines are written with CR LF.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::profile {

// The path the profile functions use for file: unchanged when it names a folder,
// else the file in the Windows folder.
std::string resolveProfilePath(const std::string& file);
// The Windows folder (created on first use).
std::string windowsFolder();

std::string getString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& defaultValue, std::size_t bufferSize = 0);
// GetPrivateProfileInt: leading digits with sign; the default when the key is missing or
// holds no digits.
int getInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue);

// How many times this process has read a profile file to answer lookups, for tests that count
// what an operation reads.
std::size_t profileReadsSoFar();

std::vector<std::string> sectionNames(const std::string& file);
std::vector<std::string> keyNames(const std::string& file, const std::string& section);
// key=value pairs of a section in file order, values as getString gives them.
std::vector<std::pair<std::string, std::string>> sectionEntries(const std::string& file,
                                                                const std::string& section);
bool hasSection(const std::string& file, const std::string& section);

struct WriteResult {
  bool ok = true;
  std::string error;  // names the file and the reason
  explicit operator bool() const { return ok; }
};

// Names holding ']', '=' (keys), CR or LF, empty names and values holding CR or LF are refused.
WriteResult writeString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);
WriteResult writeInt(const std::string& file, const std::string& section, const std::string& key, int value);
// Several keys as one change: every name and value is checked first, then all are written
// (a key without a value removed) in one locked, atomic step. A refusal, or a failed save,
// writes none of them.
struct KeyValue {
  std::string section;
  std::string key;
  std::optional<std::string> value;
};
WriteResult writeStrings(const std::string& file, const std::vector<KeyValue>& entries);
WriteResult deleteKey(const std::string& file, const std::string& section, const std::string& key);
WriteResult deleteSection(const std::string& file, const std::string& section);
// Replaces the whole section's entries (WritePrivateProfileSection).
WriteResult writeSection(const std::string& file, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace platform::profile
