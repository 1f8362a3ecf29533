/*
 * Keeps the settings of message boxes in a map and mirrors them to the profile, one section for
 * each key. Keys and prefixes from callers go through CheckKey first, so look-ups and prefix scans
 * compare the same form of text. AddMessage lets stored profile values override the caller's
 * record, while UpdateMessage takes the record as given. The profile is written only by
 * UpdateMessage on request and by WriteIniFile; other changes stay in the map until then.
 * HoldOrgValues copies the current flags aside, and GetMessageSubKeys can filter by that copy.
 */
#include "Nvx/Dll/NvxMessageBoxTable.h"

#include "Nvx/Dll/NvxMessageBoxKeys.h"
#include "Nvx/Dll/NvxMessageBoxLayout.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxWaitCursor.h"

#include <algorithm>

namespace {

// An answer the box could have remembered: one of its buttons, never Cancel or Abort.
bool isRememberable(UINT type, int answer) {
  return answer != 2 && answer != 3 && NvxMessageBoxIsAnswer(type, answer);
}

// compare clamps the length to the text, so a text shorter than the prefix is unequal rather than
// an error. An empty prefix matches every key.
bool startsWith(const CString& text, const CString& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

CNvxMessageBoxSettingsLookupTable::~CNvxMessageBoxSettingsLookupTable() = default;

CString CNvxMessageBoxSettingsLookupTable::CheckKey(const char* key) { return NvxMessageBoxTableKey(key ? key : ""); }

void CNvxMessageBoxSettingsLookupTable::WriteProfile(const CString& key, const PERSISTENT_MSG& msg) {
  CNvxProfileEntries::WriteNvxProfileInt(key, CNvxProfileEntries::MessageBoxDoNotPromptInFuture(), msg.bDoNotPrompt);
  CNvxProfileEntries::WriteNvxProfileInt(key, CNvxProfileEntries::MessageBoxDefaultValue(), msg.nDefaultAnswer);
}

BOOL CNvxMessageBoxSettingsLookupTable::LookUpMessage(const char* key, PERSISTENT_MSG& msg) const {
  const auto found = m_map.find(CheckKey(key));
  if (found == m_map.end()) return FALSE;
  msg = found->second;
  return TRUE;
}

BOOL CNvxMessageBoxSettingsLookupTable::AddMessage(const char* key, PERSISTENT_MSG msg) {
  // Together with the same test in UpdateMessage this keeps every default answer in the map above
  // 0.
  if (msg.nDefaultAnswer <= 0) return FALSE;
  const CString section = CheckKey(key);
  const int doNotPrompt = static_cast<int>(
      CNvxProfileEntries::ReadNvxProfileInt(section, CNvxProfileEntries::MessageBoxDoNotPromptInFuture(), -1));
  const int answer = static_cast<int>(
      CNvxProfileEntries::ReadNvxProfileInt(section, CNvxProfileEntries::MessageBoxDefaultValue(), -1));
  // -1 stands for a missing value. A stored 0 or a missing value leaves the caller's flag alone,
  // so the profile can turn the flag on here but not off.
  if (doNotPrompt > 0) msg.bDoNotPrompt = TRUE;
  // A stored 1 is ignored for a box whose type has no OK answer; the caller's default then stays.
  if (answer > 0 && isRememberable(msg.nType, answer)) msg.nDefaultAnswer = answer;
  m_map[section] = msg;
  return TRUE;
}

BOOL CNvxMessageBoxSettingsLookupTable::UpdateMessage(const char* key, const PERSISTENT_MSG& msg,
                                                      BOOL bWriteProfile) {
  if (msg.nDefaultAnswer <= 0) return FALSE;
  const CString section = CheckKey(key);
  if (bWriteProfile) WriteProfile(section, msg);
  m_map[section] = msg;
  return TRUE;
}

int CNvxMessageBoxSettingsLookupTable::GetMessages(std::vector<PERSISTENT_MSG>& msgs, const char* prefix) const {
  msgs.clear();
  const CString start = CheckKey(prefix);
  for (const auto& [key, msg] : m_map)
    if (startsWith(key, start)) msgs.push_back(msg);
  return static_cast<int>(msgs.size());
}

int CNvxMessageBoxSettingsLookupTable::GetMessageKeys(std::vector<CString>& keys, const char* prefix) const {
  keys.clear();
  const CString start = CheckKey(prefix);
  for (const auto& entry : m_map)
    if (startsWith(entry.first, start)) keys.push_back(entry.first);
  return static_cast<int>(keys.size());
}

int CNvxMessageBoxSettingsLookupTable::GetMessageSubKeys(std::vector<CString>& subKeys, const char* prefix,
                                                         BOOL bOnlyHeld) const {
  CString start = CheckKey(prefix);
  if (start.empty()) start = CNvxProfileEntries::MessageBoxDialogSettings();
  subKeys.clear();
  for (const auto& [key, msg] : m_map) {
    if (bOnlyHeld && !msg.bHeldDoNotPrompt) continue;
    if (!startsWith(key, start)) continue;
    CString rest = key.substr(start.size());
    const std::size_t slash = rest.find('/');
    // With start "S/" the key "S/a/b" gives "a". With start "S" the rest is "/a/b", whose slash at
    // 0 leaves it whole.
    if (slash != CString::npos && slash != 0) rest.erase(slash);
    if (rest.empty()) continue;
    // Keys "S/a/b" and "S/a/c" both give "a", which is listed once, in map order.
    if (std::find(subKeys.begin(), subKeys.end(), rest) == subKeys.end()) subKeys.push_back(rest);
  }
  return static_cast<int>(subKeys.size());
}

void CNvxMessageBoxSettingsLookupTable::DoNotPromptInFutureAllMessages(BOOL b) {
  for (auto& [key, msg] : m_map) {
    if (key.empty()) continue;
    if (!b) {
      // Only the flag is cleared; the remembered answer stays in the record.
      msg.bDoNotPrompt = FALSE;
    } else if (NvxMessageBoxIsAnswer(msg.nType, 1)) {
      msg.bDoNotPrompt = TRUE;
      msg.nDefaultAnswer = 1;
    } else if (isRememberable(msg.nType, msg.nDefaultAnswer)) {
      // A box whose own answer is Cancel, Abort or none of its buttons reaches no branch, and its
      // flag stays as it was.
      msg.bDoNotPrompt = TRUE;  // a box without OK keeps its own answer
    }
  }
}

void CNvxMessageBoxSettingsLookupTable::HoldOrgValues() {
  for (auto& [key, msg] : m_map)
    if (!key.empty()) msg.bHeldDoNotPrompt = msg.bDoNotPrompt;
}

int CNvxMessageBoxSettingsLookupTable::WriteIniFile() const {
  CNvxWaitCursor wait;
  int written = 0;
  for (const auto& [key, msg] : m_map) {
    // A record under the empty key has no section name to be written under, so it is neither
    // written nor counted.
    if (key.empty()) continue;
    WriteProfile(key, msg);
    ++written;
  }
  return written;
}
