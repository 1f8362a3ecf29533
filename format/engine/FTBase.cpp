/*
 * Fetches, checks and writes single ini keys for the settings items and gathers what goes wrong as
 * notes in one error text. That text is the shared state: the getters, the writers and the range
 * check add to it, IsValid tests whether it is empty, and the base Load, Save, ReadEntries and
 * WriteEntries clear it. A derived method therefore calls its base method before it fetches
 * anything, and takes the result before the next call clears it. A value out of range is noted but
 * still returned, so callers go by IsValid, not by the value.
 */
#include "format/engine/FTBase.h"

#include "format/engine/DraloFolders.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/IniFile.h"
#include "format/engine/Utility.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

namespace format {

CFTBase::CFTBase()
    : m_csProfilePath(DraloProfilePath().value_or(std::string())),
      m_csTemplatePath(DraloTemplatePath().value_or(std::string())) {}

// The profile path stays empty, so unless a derived class sets it, a write from such an item ends
// in a note and reaches no file.
CFTBase::CFTBase(CFTItemOwner& owner)
    : m_nItemNumber(owner.NextItemNumber()),
      m_pOwner(&owner),
      m_csTemplatePath(DraloTemplatePath().value_or(std::string())) {}

CFTBase::~CFTBase() = default;

bool CFTBase::Load() {
  m_csError.clear();
  return true;
}

bool CFTBase::Save() {
  m_csError.clear();
  return true;
}

bool CFTBase::ReadEntries() {
  m_csError.clear();
  return true;
}

bool CFTBase::WriteEntries() {
  m_csError.clear();
  return true;
}

std::string CFTBase::GetStringEntry(CIniFile& ini, int fileKind, const std::string& section, const std::string& key,
                                    const std::string& expectedValue, const std::string& allowedValues, bool optional,
                                    int requiredLength) {
  m_nFileKind = fileKind;
  std::string value;
  ini.GetString(section, key, value);
  if (value.empty()) {
    if (!optional) AppendNote(CErrorMessage::MissingKeyText(section, key));
    return value;
  }
  if (!allowedValues.empty()) {
    // A plain text search: part of one allowed value passes too.
    if (allowedValues.find(value) == std::string::npos)
      AppendNote(CErrorMessage::ListText(section, key, allowedValues));
  } else if (!expectedValue.empty() && value != expectedValue) {
    AppendNote(CErrorMessage::ExpectedValueText(section, key, expectedValue));
  }
  // This runs only while the error text is empty, so a note on this key, or on an earlier one
  // since the last clearing, suppresses it. A required length of 0 or less turns it off.
  if (m_csError.empty() && requiredLength > 0 && value.size() != static_cast<std::size_t>(requiredLength))
    AppendNote(CErrorMessage::LengthText(section, key, requiredLength));
  return value;
}

int CFTBase::GetIntegerEntry(CIniFile& ini, int fileKind, const std::string& section, const std::string& key,
                             bool testRange, int min, int max, bool hasException, int exceptionValue) {
  m_nFileKind = fileKind;
  // Fetching the text first is what tells a missing key from a value of 0. The note is already
  // left by then, and the early return keeps -9999 from drawing a range note as well.
  if (GetStringEntry(ini, fileKind, section, key, "", "", false, -1).empty()) return kMissingInteger;
  long wide = 0;
  ini.GetLong(section, key, wide);
  const int value = static_cast<int>(wide);
  if (!testRange) return value;
  // With limits 1..20 and exception -1, the value 5 is inside, -1 is outside but equals the
  // exception, and 0 is outside and gets a note that also names -1.
  const bool outside = value < min || value > max;
  if (hasException) {
    if (outside && value != exceptionValue)
      AppendNote(CErrorMessage::RangeText(section, key, min, max) + " (" + CUtility::IntToString(exceptionValue, 0) +
                 ")");
  } else if (outside) {
    AppendNote(CErrorMessage::RangeText(section, key, min, max));
  }
  return value;
}

std::string CFTBase::GetDoubleEntry(CIniFile& ini, int fileKind, const std::string& section, const std::string& key) {
  m_nFileKind = fileKind;
  std::string text = GetStringEntry(ini, fileKind, section, key, "", "", false, -1);
  if (text.empty()) return text;
  std::size_t consumed = 0;
  platform::text::crtStrtod(text, &consumed);
  // Nothing consumed means that the text does not begin with a number; what follows a number is
  // not checked.
  if (consumed == 0)
    AppendNote(CErrorMessage::MissingKeyText(section, key) + CUtility::LoadResString(kMsgNotAFloat) + "(" + text + ")");
  return text;
}

void CFTBase::WriteEntry(const std::string& section, const std::string& key, const std::string& value) {
  m_nFileKind = kProfileFileKind;
  // While collecting, a key is neither written nor refused, so IsValid says nothing about the file
  // until WriteEntriesAtOnce has sent the batch.
  if (m_bCollectingWrites) {
    m_pendingWrites.push_back({section, key, value});
    return;
  }
  // Without a known profile path nothing is written anywhere else instead.
  if (m_csProfilePath.empty() || !platform::profile::writeString(m_csProfilePath, section, key, value))
    AppendNote(CErrorMessage::WriteErrorText(section, key));
}

void CFTBase::ReportError() {
  if (!m_csError.empty()) ShowError(kMsgStartFailed, "");
}

void CFTBase::ReportSaveError() {
  if (!m_csError.empty()) ShowError(kMsgProfileWriteError, "\n" + m_csError);
}

// Calls must not be nested: an inner call would empty the list the outer one has gathered and
// switch collecting off for the rest of it.
void CFTBase::WriteEntriesAtOnce(const std::function<void()>& writes) {
  m_pendingWrites.clear();
  m_bCollectingWrites = true;
  writes();
  m_bCollectingWrites = false;
  std::vector<platform::profile::KeyValue> entries;
  for (PendingWrite& write : m_pendingWrites)
    entries.push_back({std::move(write.section), std::move(write.key), std::move(write.value)});
  m_pendingWrites.clear();
  if (entries.empty()) return;
  // Without a known profile path nothing is written anywhere else instead.
  if (m_csProfilePath.empty()) {
    // One note naming the first key stands for the whole batch.
    AppendNote(CErrorMessage::WriteErrorText(entries.front().section, entries.front().key));
    return;
  }
  // The reason is turned from UTF-8 into code page 936 because the error text is converted back to
  // UTF-8 as a whole when it is shown.
  if (const auto written = platform::profile::writeStrings(m_csProfilePath, entries); !written)
    AppendNote(platform::text::utf8ToGbk(platform::prompt::shownReason(written.error)));
}

std::string CFTBase::GetListEntry(std::string& list) {
  // Repeated calls on "A,B" give A and leave "B,", then give B and leave ",", then give an empty
  // string. The list does not become empty, so a loop has to stop on the empty result.
  list += keys::kListSeparator;
  return SplitList(list);
}

// The last element is split off only if a comma follows it: "A,B" gives A and leaves B, and the
// next call gives an empty string and still leaves B.
std::string CFTBase::SplitList(std::string& list) {
  const auto comma = list.find(keys::kListSeparator);
  if (comma == std::string::npos) return std::string();
  std::string first = list.substr(0, comma);
  list.erase(0, comma + 1);
  return first;
}

void CFTBase::ShowError(unsigned id, const std::string& argument) {
  CErrorMessage::Show(static_cast<unsigned short>(id), true, argument);
}

bool CFTBase::CheckWritableRange(const std::string& section, const std::string& key, int value, int min, int max) {
  if (value >= min && value <= max) return true;
  AppendNote(CErrorMessage::RangeText(section, key, min, max));
  return false;
}

}  // namespace format
