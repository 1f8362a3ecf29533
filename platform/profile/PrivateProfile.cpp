/*
 * Reads and changes INI files by section and key. Lookups resolve the file name and parse the file
 * afresh on each call without taking its lock, so two calls in a row may see different states.
 * Changes have their names and values checked first, and a refusal returns before the lock is
 * taken. What passes goes to edit as a function over an IniDocument, and editLocked loads, changes
 * and saves the document under the lock.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/profile/IniDocument.h"
#include "platform/profile/LockedFile.h"
#include "platform/profile/ProfileReading.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"

#include <optional>

namespace platform::profile {

namespace {

// Why a name cannot be written (a name that would read back as something else), or "".
std::string nameProblem(const std::string& name, bool isKey) {
  const auto first = name.find_first_not_of(" \t");
  // Blanks alone count as empty; returning here also keeps name[first] below in range.
  if (first == std::string::npos) return "is empty";
  if (name.find_first_of("\r\n") != std::string::npos) return "holds a line break";
  if (name.find('\0') != std::string::npos) return "holds a NUL byte";
  // A GBK trail byte 0x5D is part of its character, not a bracket.
  if (text::gbkFindFirstOf(name, "]") != std::string::npos) return "holds ']'";
  if (isKey && text::gbkFindFirstOf(name, "=") != std::string::npos) return "holds '='";
  // The first character that is not a blank decides, because blanks around names are trimmed: in "
  // ;x" first is 2, so the key is refused for its ';'. Section names are not held to this rule.
  if (isKey && (name[first] == ';' || name[first] == '[')) return "begins with '" + name.substr(first, 1) + "'";
  return {};
}

std::string valueProblem(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) return "the value holds a line break";
  if (value.find('\0') != std::string::npos) return "the value holds a NUL byte";
  return {};
}

WriteResult refused(const std::string& file, const std::string& what, const std::string& why) {
  return {false, "cannot write " + what + " to " + resolveProfilePath(file) + ": " + why};
}

std::string describeKey(const std::string& section, const std::string& key) {
  return "key \"" + key + "\" of section [" + section + "]";
}

WriteResult checkSection(const std::string& file, const std::string& section) {
  if (auto why = nameProblem(section, false); !why.empty())
    return refused(file, "section [" + section + "]", "the section name " + why);
  // A default WriteResult is ok and converts to true, so callers return early only on a refusal.
  return {};
}

// A null value means the key is to be removed: the value check is skipped, but both names still
// have to pass.
WriteResult check(const std::string& file, const std::string& section, const std::string& key,
                  const std::string* value) {
  if (auto refusal = checkSection(file, section); !refusal) return refusal;
  const std::string what = describeKey(section, key);
  if (auto why = nameProblem(key, true); !why.empty()) return refused(file, what, "the key name " + why);
  if (value) {
    if (auto why = valueProblem(*value); !why.empty()) return refused(file, what, why);
  }
  return {};
}

// Turns editLocked's message into a WriteResult, the empty string meaning success. change runs
// before this returns, so the callers' lambdas may capture their arguments by reference.
WriteResult edit(const std::string& file, const std::function<void(IniDocument&)>& change) {
  const std::string error = editLocked(resolveProfilePath(file), change);
  if (error.empty()) return {};
  return {false, error};
}

}  // namespace

// Parses the whole file for this one key; for many lookups, one ProfileReading held by the caller
// saves the repeated reads.
std::string getString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& defaultValue, std::size_t bufferSize) {
  return ProfileReading(file).getString(section, key, defaultValue, bufferSize);
}

int getInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue) {
  return ProfileReading(file).getInt(section, key, defaultValue);
}

std::vector<std::string> sectionNames(const std::string& file) {
  return loadForReading(resolveProfilePath(file)).sectionNames();
}

std::vector<std::string> keyNames(const std::string& file, const std::string& section) {
  return loadForReading(resolveProfilePath(file)).keyNames(section);
}

std::vector<std::pair<std::string, std::string>> sectionEntries(const std::string& file, const std::string& section) {
  return loadForReading(resolveProfilePath(file)).entries(section);
}

bool hasSection(const std::string& file, const std::string& section) {
  return loadForReading(resolveProfilePath(file)).hasSection(section);
}

WriteResult writeString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
  if (auto refusal = check(file, section, key, &value); !refusal) return refusal;
  return edit(file, [&](IniDocument& doc) { doc.setValue(section, key, value); });
}

WriteResult writeInt(const std::string& file, const std::string& section, const std::string& key, int value) {
  return writeString(file, section, key, text::crtFormat("%d", value));
}

WriteResult writeStrings(const std::string& file, const std::vector<KeyValue>& entries) {
  // The whole list is checked before edit starts, so a bad third entry keeps the first two from
  // being written as well.
  for (const KeyValue& entry : entries)
    if (auto refusal = check(file, entry.section, entry.key, entry.value ? &*entry.value : nullptr); !refusal)
      return refusal;
  return edit(file, [&](IniDocument& doc) {
    // Entries are applied in list order to one document in memory, which is saved once afterwards;
    // a key set to 1 and later in the list to 2 ends as 2.
    for (const KeyValue& entry : entries) {
      if (entry.value)
        doc.setValue(entry.section, entry.key, *entry.value);
      else
        doc.removeKey(entry.section, entry.key);
    }
  });
}

WriteResult deleteKey(const std::string& file, const std::string& section, const std::string& key) {
  if (auto refusal = check(file, section, key, nullptr); !refusal) return refusal;
  // removeKey's result is dropped, so deleting a key that is not there still counts as success.
  return edit(file, [&](IniDocument& doc) { doc.removeKey(section, key); });
}

WriteResult deleteSection(const std::string& file, const std::string& section) {
  if (auto refusal = checkSection(file, section); !refusal) return refusal;
  return edit(file, [&](IniDocument& doc) { doc.removeSection(section); });
}

WriteResult writeSection(const std::string& file, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
  // Checked apart from the entries because with an empty list the loop below never runs.
  if (auto refusal = checkSection(file, section); !refusal) return refusal;
  for (const auto& [key, value] : entries)
    if (auto refusal = check(file, section, key, &value); !refusal) return refusal;
  return edit(file, [&](IniDocument& doc) { doc.replaceSection(section, entries); });
}

}  // namespace platform::profile
